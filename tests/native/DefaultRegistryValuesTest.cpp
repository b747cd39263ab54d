/*
 * Pins the DefaultRegistryValues table row by row. The checks cover its size, with a classes-root
 * run followed by a local-machine run, and chosen landmark rows. A hash over every row is
 * compared, along with the exact sets of repeated and case-variant rows and the shape of every key
 * and value name. RowAt turns rows into string pairs that compare and sort in standard containers,
 * and Folded lowers them for case-insensitive checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "shared/DefaultRegistryValues.h"
#include "shared/TextCompare.h"

namespace {

using Row = std::pair<std::string, std::string>;

// Copies the key and name into std::string so rows compare with == and order as map and set keys.
Row RowAt(std::size_t index)
{
    return {DefaultRegistryValues[index].key, DefaultRegistryValues[index].valueName};
}

// Lowers each character through AsciiToLower, so two rows that differ only in letter case fold to
// the same pair.
std::string Folded(const std::string& text)
{
    std::string folded;
    for (const char c : text) {
        folded += AsciiToLower(c);
    }
    return folded;
}

// Rows 0 to 348 belong to the classes root and rows 349 and 350 to the local machine; the two run
// counts add up to the 351 rows.
TEST(DefaultRegistryValues, HoldsTheTwoRunsWithTheirRoots)
{
    EXPECT_EQ(DefaultClassesRootRowCount, 349u);
    EXPECT_EQ(DefaultLocalMachineRowCount, 2u);
    ASSERT_EQ(std::size(DefaultRegistryValues), 351u);
    for (std::size_t row = 0; row < 349; ++row) {
        EXPECT_EQ(DefaultRegistryValueRoot(row), RegistryRoot::ClassesRoot) << row;
    }
    EXPECT_EQ(DefaultRegistryValueRoot(349), RegistryRoot::LocalMachine);
    EXPECT_EQ(DefaultRegistryValueRoot(350), RegistryRoot::LocalMachine);
}

TEST(DefaultRegistryValues, LandmarkRowsStandAsWritten)
{
    const std::map<std::size_t, Row> landmarks = {
        {0, {".accda", ""}},
        {1, {".accda", "Content Type"}},
        {34, {"Access.MDBFile\\shell\\New\\command", ""}},
        {35, {"Access.MDBFile\\shell\\New\\command", "command"}},
        {73, {"Access.Shortcut.Macro.1\\shell\\Design\\command", "command"}},
        {131, {"accessthmltemplate", ""}},
        {175, {"Access.Application\\CurVer", ""}},
        {176, {"Access.Application\\CLSID", ""}},
        {334, {"MIME\\Database\\Content Type\\application/msaccess", "Extension"}},
        {339, {"TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0", ""}},
        {340, {"TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\0\\win32", ""}},
        {348, {"PipFile\\DefaultIcon", ""}},
        {349, {"SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall"}},
        {350,
         {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
          "87FA5D886C9174D44BCEB5FA380DE229",
          "00004102110000000000000000F01FEC"}},
    };
    for (const auto& [index, row] : landmarks) {
        EXPECT_EQ(RowAt(index), row) << index;
    }
}

// Every row, byte for byte and in order: the fingerprint was taken from the list the table was
// checked against, so an edit to any row (a GUID digit, a letter's case, a dropped repeat) shows.
TEST(DefaultRegistryValues, EveryRowStandsAsWritten)
{
    // Each byte is XORed in and then multiplied by the 64-bit FNV prime. The cast to unsigned char
    // keeps bytes above 0x7F from sign-extending before the XOR.
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a, 64 bits
    const auto add = [&hash](const std::string& text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001B3ull;
        }
    };
    for (std::size_t index = 0; index < 351; ++index) {
        const auto [key, name] = RowAt(index);
        // The tab and line feed make row boundaries part of the hash, so moving text between a key
        // and its name still changes it.
        add(key + "\t" + name + "\n");
    }
    EXPECT_EQ(hash, 0xEC030430BD7BA980ull);
}

// For each row, an exact earlier match records the pair of first and current index as a repeat.
// Otherwise the row is new, and if its folded form matches an earlier row, the pair is recorded as
// a case variant.
TEST(DefaultRegistryValues, RepeatedRowsAreExactlyTheKnownOnes)
{
    const std::set<std::pair<std::size_t, std::size_t>> exactRepeats = {
        {26, 174}, {73, 217}, {75, 219}, {79, 222}, {83, 225}, {86, 229}, {95, 235},
        {97, 238}, {106, 244}, {108, 246}, {112, 249}, {115, 252}, {148, 272}};
    const std::set<std::pair<std::size_t, std::size_t>> caseVariants = {
        {45, 195}, {47, 197}, {51, 200}, {55, 203}, {57, 205}, {59, 207},
        {61, 209}, {121, 257}, {123, 259}, {130, 262}, {132, 265}};

    std::set<std::pair<std::size_t, std::size_t>> foundExact;
    std::set<std::pair<std::size_t, std::size_t>> foundCase;
    std::map<Row, std::size_t> firstExact;
    std::map<Row, std::size_t> firstFolded;
    for (std::size_t index = 0; index < 351; ++index) {
        const Row row = RowAt(index);
        const Row folded{Folded(row.first), Folded(row.second)};
        const auto exact = firstExact.find(row);
        if (exact != firstExact.end()) {
            foundExact.insert({exact->second, index});
        } else {
            firstExact[row] = index;
            const auto other = firstFolded.find(folded);
            if (other != firstFolded.end()) {
                foundCase.insert({other->second, index});
            }
        }
        // emplace does not overwrite, so each folded pair keeps the index of its first row.
        firstFolded.emplace(folded, index);
    }
    EXPECT_EQ(foundExact, exactRepeats);
    EXPECT_EQ(foundCase, caseVariants);
    // 351 rows minus 13 exact repeats leave 338 distinct rows, and folding merges 11 more, leaving
    // 327.
    EXPECT_EQ(firstExact.size(), 338u);
    EXPECT_EQ(firstFolded.size(), 327u);
}

// Keys must not start or end with "\", hold "\\", or contain a tab, line feed or "=", the
// characters that split a capture line. 231 rows have an empty name, meaning a key's default
// value.
TEST(DefaultRegistryValues, ValueNamesAndKeyShapes)
{
    const std::set<std::string> expectedNames = {"Content Type", "command", "InprocServer32",
                                                 "LocalServer32", "Version", "Extension",
                                                 "NoOpen", "LastAccessInstall",
                                                 "00004102110000000000000000F01FEC"};
    std::set<std::string> names;
    std::size_t defaults = 0;
    std::set<std::string> paths;
    for (std::size_t index = 0; index < 351; ++index) {
        const auto [key, name] = RowAt(index);
        if (name.empty()) {
            ++defaults;
        } else {
            names.insert(name);
        }
        ASSERT_FALSE(key.empty()) << index;
        EXPECT_NE(key.front(), '\\') << index;
        EXPECT_NE(key.back(), '\\') << index;
        EXPECT_EQ(key.find("\\\\"), std::string::npos) << index;
        EXPECT_EQ(key.find_first_of("\t\n="), std::string::npos) << index;
        // The capture file finds a value by root, key and name joined with "\": no two different
        // rows may join to the same path.
        paths.insert((index < 349 ? "R\\" : "M\\") + key + (name.empty() ? "" : "\\" + name));
    }
    EXPECT_EQ(defaults, 231u);
    EXPECT_EQ(names, expectedNames);
    // 338 distinct paths match the 338 distinct rows, so each distinct row joins to its own path.
    EXPECT_EQ(paths.size(), 338u);
}

}  // namespace
