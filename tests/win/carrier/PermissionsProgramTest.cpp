#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "carrier/PermissionsProgram.h"
#include "ScopedEnvironmentVariable.h"
#include "TempFiles.h"
#include "TestEnvironment.h"
#include "shared/TextCompare.h"
#include "win32/UniqueHandle.h"

// This test program carries the stand-in permissions program as resource "BIN" 133; each start
// of it appends "<its own path>\t<its command line>" to the file STANDIN_PERMISSIONS_RECORD names.

namespace {

std::string ParentOf(const std::string& path)
{
    // With no backslash, rfind gives npos and substr(0, npos) returns the whole path.
    return path.substr(0, path.rfind('\\'));
}

struct Start {
    std::string programPath;
    std::string commandLine;
};

// Keeps the record outside the temporary folder, whose contents the tests compare.
class StartRecord {
public:
    // Uses a fixed folder on drive C and creates it if it is absent. A failure because the folder
    // already exists is ignored.
    StartRecord() : folder("C:\\carrier-records")
    {
        CreateDirectoryA(folder.c_str(), nullptr);
        file = folder + "\\starts.txt";
        showFile = folder + "\\shows.txt";
        // Removes records left by an earlier run, so Starts sees only this test's starts.
        DeleteFileA(file.c_str());
        DeleteFileA(showFile.c_str());
        record.emplace("STANDIN_PERMISSIONS_RECORD", file);
        show.emplace("STANDIN_PERMISSIONS_SHOW", showFile);
    }
    ~StartRecord()
    {
        // Restores both environment variables before deleting the record files.
        record.reset();
        show.reset();
        DeleteFileA(file.c_str());
        DeleteFileA(showFile.c_str());
    }

    // The show command of each start, one line each.
    std::string Shows() const { return ReadFileText(showFile); }

    std::vector<Start> Starts() const
    {
        std::vector<Start> starts;
        const std::string text = ReadFileText(file);
        size_t begin = 0;
        // Only lines ending in '\n' are parsed, and a last line without one is dropped. For
        // example, "a\tb\n" gives one Start with path "a" and command line "b".
        for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
            const std::string line = text.substr(begin, end - begin);
            const size_t tab = line.find('\t');
            // If a line has no tab, tab is npos, so programPath becomes the whole line and tab + 1
            // wraps to 0, making commandLine the whole line as well.
            starts.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
        return starts;
    }

private:
    std::string folder;
    std::string file;
    std::string showFile;
    std::optional<ScopedEnvironmentVariable> record;
    std::optional<ScopedEnvironmentVariable> show;
};

}  // namespace

TEST(PermissionsProgram, RunsItsOwnCopyWithExactlyItsCommandLineAndLeavesNothing)
{
    const struct {
        bool showProgress;
        const char* commandLine;
    } cases[] = {{false, "noprogress"}, {true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        StartRecord record;
        // The snapshot is taken before the program object exists, so anything left over from
        // extraction shows up in the comparison at the end.
        const auto before = FolderEntries(TempFolder());
        {
            PermissionsProgram program(TempFolder());
            EXPECT_TRUE(program.RunAndWait(c.showProgress));
            // Exists is false right after RunAndWait, while the object still lives: the copy is
            // removed once the run has finished.
            EXPECT_FALSE(program.Exists());
        }
        const auto starts = record.Starts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].commandLine, c.commandLine);
        EXPECT_EQ(record.Shows(), std::to_string(SW_SHOWNORMAL) + "\n");
        // A folder of its own, right under the temporary folder, that is gone again.
        const std::string& started = starts[0].programPath;
        // Compares the last 24 characters: the backslash plus the program's file name.
        EXPECT_TRUE(started.size() > 24 && started.substr(started.size() - 24) == "\\VeltranePermissions.exe")
            << started;
        const std::string ownFolder = ParentOf(started);
        // The own folder's parent plus a backslash must equal TempFolder, so TempFolder is
        // expected to end in a backslash.
        EXPECT_TRUE(EqualsIgnoreCase(ParentOf(ownFolder) + "\\", TempFolder())) << started;
        EXPECT_EQ(GetFileAttributesA(ownFolder.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(FolderEntries(TempFolder()), before);
    }
}

TEST(PermissionsProgram, NeverRunsWhatIsFoundAtTheTemporaryFoldersProgramName)
{
    const std::string plantedPath = TempFolder() + "VeltranePermissions.exe";
    const std::string standIn = EnvironmentText("VELTRANE_TEST_BIN") + "\\StandInPermissions.exe";
    for (const bool plantFolder : {false, true}) {
        SCOPED_TRACE(plantFolder ? "a folder of that name" : "another program of that name");
        // The planted program records its starts too: it would show up with its own path.
        ASSERT_TRUE(plantFolder ? CreateDirectoryA(plantedPath.c_str(), nullptr)
                                : CopyFileA(standIn.c_str(), plantedPath.c_str(), TRUE));
        StartRecord record;
        {
            PermissionsProgram program(TempFolder());
            EXPECT_TRUE(program.RunAndWait(false));
        }
        const auto starts = record.Starts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_FALSE(EqualsIgnoreCase(starts[0].programPath, plantedPath));
        const DWORD attributes = GetFileAttributesA(plantedPath.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "what was planted stays, untouched";
        EXPECT_EQ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, plantFolder);
        if (!plantFolder) {
            EXPECT_EQ(ReadFileText(plantedPath), ReadFileText(standIn));
        }
        // Removes what was planted so the next pass starts clean.
        plantFolder ? RemoveDirectoryA(plantedPath.c_str()) : DeleteFileA(plantedPath.c_str());
    }
}

TEST(PermissionsProgram, NobodyChangesTheExtractedProgramBeforeItHasRun)
{
    const auto before = FolderEntries(TempFolder());
    std::string path;
    {
        PermissionsProgram program(TempFolder());
        EXPECT_FALSE(program.Exists());
        program.Extract();
        path = program.Path();
        ASSERT_TRUE(program.Exists());
        // A second Extract keeps the existing copy and its path.
        program.Extract();  // the same guarded copy
        EXPECT_EQ(program.Path(), path);

        EXPECT_EQ(ReadFileText(path), ReadFileText(EnvironmentText("VELTRANE_TEST_BIN") + "\\StandInPermissions.exe"));
        // Opening the file for writing fails with a sharing violation even with full sharing
        // requested, so an open handle on it denies write sharing.
        FileHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Read straight after CreateFileA, before any other call can change it.
        const DWORD error = GetLastError();
        EXPECT_EQ(writer.Get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        writer.Close();
        // Delete and move fail too, so the file stays as extracted until the object is destroyed.
        EXPECT_FALSE(DeleteFileA(path.c_str()));
        EXPECT_FALSE(MoveFileA(path.c_str(), (path + ".moved").c_str()));
        EXPECT_TRUE(program.Exists());
    }
    // Leaving the scope removes the file and its folder and leaves the temporary folder as it was.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(ParentOf(path).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FolderEntries(TempFolder()), before);
}

TEST(PermissionsProgram, AFileThatCannotBeMadeIsReportedWithItsPath)
{
    // A folder that does not exist, so creating the file fails.
    const std::string missing = "C:\\carrier-no-such-folder\\";
    PermissionsProgram program(missing);
    try {
        program.Extract();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // Only the start, with the given folder, and the end, with the file name, are checked; the
        // own folder between them is not.
        const std::string start = "Couldn't create a file handle to: " + missing;
        const std::string end = "\\VeltranePermissions.exe";
        EXPECT_EQ(message.substr(0, start.size()), start);
        EXPECT_TRUE(message.size() > end.size() && message.substr(message.size() - end.size()) == end) << message;
    }
    EXPECT_FALSE(program.Exists());
}
