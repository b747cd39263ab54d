#pragma once

#include <string>
#include <vector>

#include <utility>

// Some cases need a process of their own: the loader's choice of a library is fixed when a
// process starts, and a library planted beside a program needs the program in that folder.
// The parent runs one test of this program again in a child and reads what the child reported.

// Wine's load order for one library ("msi") in the child: "" disables it, "native,builtin"
// prefers a file found on the search path to Wine's own.
using DllOverride = std::pair<std::string, std::string>;

// Copies this test program into folder as "discovery_child.exe", runs test (a "Suite.Name") of
// it with the given load orders (Wine reads them for that program name only; a WINEDLLOVERRIDES
// given to a child does not reach Wine's loader), waits for it (bounded) and gives the lines
// the child reported with ReportFromChild, one per line. Throws when the child could not run or
// reported nothing.
std::string RunChildTest(const std::string& folder, const std::string& test, const std::vector<DllOverride>& overrides);

// Whether this process is such a child: tests meant only for a child skip themselves otherwise.
bool IsChildProcess();

// Adds one line to the child's report.
void ReportFromChild(const std::string& line);
