#pragma once

#include <string>

// The text rules that form the command line Access is started with. Nothing here reads the
// registry, the environment or the file system: the Windows side gathers those values and hands
// them in, so every rule can be checked on its own.

// Replaces every occurrence of token in text; the search goes on right after each inserted
// replacement, so a replacement that holds the token is not expanded again. An empty token
// changes nothing.
void ReplaceAllInPlace(std::string& text, const std::string& token, const std::string& replacement);

// Where the -CMD text points: the root (current user or local machine) and the key below it.
struct CommandKey {
    bool currentUser = false;  // false: HKEY_LOCAL_MACHINE
    std::string key;
};

// The -CMD text without its quotes, with a leading "HKLM\" or "HKCU\" (upper case only, byte for
// byte) taken as the root; anything else stays part of the key under the local machine.
CommandKey ParseCommandKey(const std::string& cmdText);

// The title's key: the command line's key followed by "\Run-Time Options".
std::string TitleKey(const std::string& commandKey);

// Access's command line: the registry's command line, one blank (always), then the rest of the
// launcher's own command line; without a registry command line, that rest alone.
std::string JoinAccessCommandLine(bool fromRegistry, const std::string& registryCommand, const std::string& parsed);

// The command line with its database path moved into folder, the local application-data folder:
// everything before the drive letter of the last ':' is kept, then folder + "\" + the database's
// file name (lower-cased) + "\"" + " " + parsed. Unless what is kept ends in a quote (no ':' in
// the command line, a drive letter at its start, an unquoted path) the new path also gets its
// opening quote, so that Access receives it as one balanced argument.
std::string WindowsProfileCommandLine(const std::string& commandLine, const std::string& folder,
                                      const std::string& parsed);

// The three environment tokens replaced in order: "%APPDATA%", "%USERNAME%", "%LOCALAPPDATA%".
// Each pass runs over the whole text, so a value that holds a later token is expanded by the
// later pass. Tokens match exactly, letter case included.
std::string ExpandTokens(std::string commandLine, const std::string& appData, const std::string& userName,
                         const std::string& localAppData);

// Where the replacement program is looked for: the folder of the -SECFILE text (the whole text
// when it holds no "\"), one "\", then "quorbel.exe".
std::string QuorbelCandidate(const std::string& secFile);

// The number of a ProgID such as "Access.Application.12": the first 19 characters dropped,
// whatever they are, and the rest read as atoi does (leading white space, a sign, digits up to
// the first non-digit; 0 without digits). A text of 19 characters or fewer gives 0.
int ProgIdNumber(const std::string& progId);

// True when the object library that Prepare registered stays after the run: both CurVer texts
// known, the number did not go down, and it stays below 14.
bool KeepsObjectLibrary(const std::string& curVerBefore, const std::string& curVerAfter);
