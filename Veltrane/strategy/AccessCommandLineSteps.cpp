// Access's command line and the application's title, from the registry key that -CMD names and
// the rest of the launcher's own command line; the -WINDOWSPROFILE and -SECFILE rewrites.
#include "core/AccessCommandLine.h"
#include "core/StringUtilities.h"
#include "strategy/Veltrane.h"
#include "system/SpecialFolders.h"

// The command value and the title come from the same hive: the -CMD key itself picks
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, and TitleKey derives the title's key from the same key
// path.
void Veltrane::ReadCommandLineAndTitle()
{
    const CommandKey where = ParseCommandKey(options->GetCmd());
    const std::string valueName = StripQuotes(options->GetValue());
    const HKEY root = where.currentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;

    LONG commandStatus = ERROR_SUCCESS;
    const std::string registryCommand = registry.GetString(root, where.key, valueName, &commandStatus);
    LONG titleStatus = ERROR_SUCCESS;
    const std::string registryTitle = registry.GetString(root, TitleKey(where.key), "TitleBar", &titleStatus);

    const std::string parsed = options->GetParsedCommandLine();
    // The read status decides this branch, not the text: a value that exists but is empty still
    // counts as read.
    if (commandStatus != ERROR_SUCCESS) {
        log->Write("Using only parsed command line (no registry): " + parsed);
    } else {
        log->Write("Have command line from registry: " + registryCommand);
        log->Write("Plus parsed command line: " + parsed);
    }
    // The status goes in as a flag, so the join learns whether a registry part was read, whatever
    // registryCommand holds.
    accessCommandLine = JoinAccessCommandLine(commandStatus == ERROR_SUCCESS, registryCommand, parsed);

    if (titleStatus != ERROR_SUCCESS) {
        log->Write("No registry title. Making it generic");
        title = "The application";
    } else {
        log->Write("Using registry title: " + registryTitle);
        title = registryTitle;
    }
}

void Veltrane::UseWindowsProfile(std::string& commandLine)
{
    // A copy of the line before the rewrite, so that both forms can be logged.
    const std::string original = commandLine;
    log->Write("******* Windows Profile = true");
    commandLine = WindowsProfileCommandLine(commandLine, LocalAppDataOrFailed(), options->GetParsedCommandLine());
    log->Write("Original Access command line: " + original);
    log->Write("Changed to: " + commandLine + " by UseWindowsProfile.");
}

void Veltrane::UseQuorbel(FilePath& executable)
{
    log->Write("Launching with Quorbel.exe");
    const std::string secFile = options->GetSecFile();
    const FilePath candidate(QuorbelCandidate(secFile));
    // When the candidate file does not exist, nothing changes: the Access executable and its
    // command line stay as they were.
    if (!candidate.IsExistingFile()) {
        return;
    }
    executable = candidate;
    log->Write("Executable location changed to: " + candidate.ToString());
    // The -SECFILE value on its own replaces the whole command line built by
    // ReadCommandLineAndTitle and UseWindowsProfile.
    accessCommandLine = secFile;
}
