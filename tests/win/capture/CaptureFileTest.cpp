/*
 * These tests check the file behind the -CAPTURE and -RESTORE modes against the real registry and
 * the real temporary folder. A RegistryValueSet built with true and filled from the default table
 * reads its rows, then writes them enciphered to a hidden file. On restore it loads that file, the
 * fixture writes each row back, and the file is deleted. Each test plants registry values,
 * captures, changes the registry, restores and compares raw reads, while a StringLog collects what
 * was logged so a test can require silence or exactly one line. Further cases cover paths that
 * cannot be written, files or links planted at the path, and files that are broken or held open.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "core/RegistryValueSet.h"
#include "system/SpecialFolders.h"
#include "core/StringLog.h"
#include "CaptureFileText.h"
#include "PlantedKeys.h"
#include "RawRegistry.h"
#include "ScopedEnvironmentVariable.h"
#include "TempFiles.h"
#include "win32/UniqueHandle.h"

namespace {

// The keys of the table rows these tests fill, under HKEY_CLASSES_ROOT.
const char* const TouchedClassKeys[] = {".accda", ".accdb", "Access.Application", "Access.ADEFile",
                                         "Access.Extension", "PipFile", "Access.ShortCut.DataAccessPage.1"};
// This machine key holds the LastAccessInstall row. It lies outside the taken-over class keys, so
// Clean deletes that value by hand.
const char* const OfficeKey = "SOFTWARE\\Microsoft\\Office\\Common";

// The -CAPTURE and -RESTORE modes, through the real registry and the real temporary folder.
class CaptureFile : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // Clean runs both before and after each test. It removes the file, clears the class keys and
    // deletes the machine value, so no test sees a capture or value left by another.
    void Clean()
    {
        RemoveFile(Path());
        classKeys.Clear();
        DeleteValue(HKEY_LOCAL_MACHINE, OfficeKey, "LastAccessInstall");
    }

    TakenOverKeys classKeys{HKEY_CLASSES_ROOT, {std::begin(TouchedClassKeys), std::end(TouchedClassKeys)}};

    // The path is computed on every call, so a call made while TMP and TEMP are changed gives the
    // path inside the changed folder.
    static std::string Path() { return RegistryValueSet::CaptureFilePath(); }

    // -CAPTURE: the table's values, read and saved to the file.
    static void Capture(ILog& log)
    {
        // Built with true, the set saves what CaptureAll reads to the file. CaptureRegistryTest
        // builds it with false, and there no file appears.
        RegistryValueSet set(true, log);
        AddDefaultRegistryValues(set);
        set.CaptureAll();
    }

    // -RESTORE: the file read, its values written back, the file deleted.
    static void Restore(ILog& log)
    {
        // A row that the file did not fill keeps hasValue false. Writing it back leaves the
        // registry as it is, as the .accdb row shows in the round trip.
        RegistryValueSet set(true, log);
        AddDefaultRegistryValues(set);
        set.LoadCaptureFile();
        for (const RegistryValue& value : set.values) {
            value.WriteToRegistry();
        }
    }

    static std::string Text(const char* key, const char* name = "")
    {
        // An empty name reads the key's default value.
        return GetRawValue(HKEY_CLASSES_ROOT, key, name).Text();
    }
};

TEST_F(CaptureFile, LivesHiddenInTheTemporaryFolder)
{
    const std::string temp = TempPathOrEmpty();
    ASSERT_FALSE(temp.empty());
    // The file name is joined straight onto the temporary folder, so that folder must end in a
    // backslash.
    EXPECT_EQ(Path(), temp + "~QXReg.dat");

    StringLog log;
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "Access.ACCDAExtension.12");
    Capture(log);
    const DWORD attributes = GetFileAttributesA(Path().c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    // The deciphered length is a whole number of 8-byte cipher blocks. Blowfish works on 64-bit
    // blocks.
    EXPECT_EQ(ReadFileBytes(Path()).size() % 8, 0u);
    // Row 0 comes first; the prefix's own registry fills a few later rows.
    EXPECT_EQ(DecipheredCaptureText(Path()).rfind("HKEY_CLASSES_ROOT\\.accda\t=REG_SZ\tAccess.ACCDAExtension.12\n", 0), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CaptureFile, CaptureChangeRestoreRoundTrip)
{
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "Access.ACCDAExtension.12");                     // row 0
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "Content Type", "application/msaccess");            // row 1
    SetStringValue(HKEY_CLASSES_ROOT, "Access.ADEFile\\CurVer", "", "Access.ADEFile.12");          // rows 26, 174
    // An '=', a tab and trailing spaces in a value must survive saving and loading unchanged.
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Extension", "", "=a=b\tc  ");                         // row 30
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.12");  // row 175
    SetDwordValue(HKEY_CLASSES_ROOT, "PipFile", "NoOpen", 4294967295u);                             // row 347
    SetStringValue(HKEY_CLASSES_ROOT, "PipFile\\DefaultIcon", "", "%SystemRoot%\\pip.ico,1", REG_EXPAND_SZ);  // 348
    SetStringValue(HKEY_LOCAL_MACHINE, OfficeKey, "LastAccessInstall", "12");                       // row 349

    StringLog log;
    Capture(log);
    ASSERT_TRUE(PathExists(Path()));

    // What a launch would change: values altered, deleted and created.
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "changed");
    DeleteValue(HKEY_CLASSES_ROOT, ".accda", "Content Type");
    SetStringValue(HKEY_CLASSES_ROOT, "Access.ADEFile\\CurVer", "", "Access.ADEFile.14");
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Extension", "", "x");
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.14");
    SetDwordValue(HKEY_CLASSES_ROOT, "PipFile", "NoOpen", 1);
    SetStringValue(HKEY_CLASSES_ROOT, "PipFile\\DefaultIcon", "", "plain");
    SetStringValue(HKEY_LOCAL_MACHINE, OfficeKey, "LastAccessInstall", "14");
    SetStringValue(HKEY_CLASSES_ROOT, ".accdb", "", "created later");  // row 2, absent at capture

    Restore(log);

    EXPECT_FALSE(PathExists(Path()));
    EXPECT_EQ(Text(".accda"), "Access.ACCDAExtension.12");
    EXPECT_EQ(Text(".accda", "Content Type"), "application/msaccess");
    EXPECT_EQ(Text("Access.ADEFile\\CurVer"), "Access.ADEFile.12");
    EXPECT_EQ(Text("Access.Extension"), "=a=b\tc  ");
    EXPECT_EQ(Text("Access.Application\\CurVer"), "Access.Application.12");
    const RawValue noOpen = GetRawValue(HKEY_CLASSES_ROOT, "PipFile", "NoOpen");
    EXPECT_EQ(noOpen.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(noOpen.Number(), 4294967295u);
    const RawValue icon = GetRawValue(HKEY_CLASSES_ROOT, "PipFile\\DefaultIcon", "");
    EXPECT_EQ(icon.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(icon.Text(), "%SystemRoot%\\pip.ico,1");
    EXPECT_EQ(GetRawValue(HKEY_LOCAL_MACHINE, OfficeKey, "LastAccessInstall").Text(), "12");
    EXPECT_EQ(Text(".accdb"), "created later");
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only when the vector has a line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(CaptureFile, RestoreWithoutAFileWritesNothingAndSaysNothing)
{
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "now");
    StringLog log;
    RegistryValueSet set(true, log);
    AddDefaultRegistryValues(set);
    set.LoadCaptureFile();
    // Without a file every row stays empty. Nothing is logged, because a missing file is not an
    // error.
    for (const RegistryValue& value : set.values) {
        EXPECT_FALSE(value.hasValue) << value.key;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CaptureFile, NothingFoundGivesAnEmptyHiddenFileThatRestoreDeletes)
{
    StringLog log;
    RegistryValueSet capture(true, log);
    // The only row names a value that does not exist, so the capture has nothing to save. It still
    // creates a hidden file, and that file is zero bytes long.
    capture.values.emplace_back(RegistryRoot::CurrentUser, "Software\\VeltraneTests\\Absent", "");
    capture.CaptureAll();
    ASSERT_TRUE(PathExists(Path()));
    EXPECT_TRUE(GetFileAttributesA(Path().c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(ReadFileBytes(Path()).empty());

    RegistryValueSet restore(true, log);
    restore.values.emplace_back(RegistryRoot::CurrentUser, "Software\\VeltraneTests\\Absent", "");
    // Loading an empty file fills no rows, deletes the file and logs nothing.
    restore.LoadCaptureFile();
    EXPECT_FALSE(restore.values[0].hasValue);
    EXPECT_FALSE(PathExists(Path()));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CaptureFile, AValueHoldingALineFeedIsSkippedAndLogged)
{
    // The value's line feed could pass for a second saved line, here one that would create .accdb.
    // The capture skips this row whole and logs its root, key and name, while the other rows are
    // still saved. The in-memory test keeps such text, so only the file format refuses it.
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "line one\nHKEY_CLASSES_ROOT\\.accdb\t=REG_SZ\tforged");
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.12");
    StringLog log;
    Capture(log);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Value not saved, it can't be written as one line: HKEY_CLASSES_ROOT - '.accda' / ''"});

    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "changed");
    SetStringValue(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.14");
    Restore(log);
    EXPECT_EQ(Text(".accda"), "changed");
    // The forged line never reaches the file, so no .accdb default value appears after the
    // restore.
    EXPECT_FALSE(GetRawValue(HKEY_CLASSES_ROOT, ".accdb", "").Exists());
    EXPECT_EQ(Text("Access.Application\\CurVer"), "Access.Application.12");
}

// A planted file, hard link or symbolic link at the capture file's path is replaced, and what it
// pointed to stays as it was.
TEST_F(CaptureFile, CaptureNeverWritesThroughWhatWasPlantedAtThePath)
{
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "Access.ACCDAExtension.12");
    const std::string target = TempPathOrEmpty() + "capture-link-target.txt";
    const std::vector<std::uint8_t> targetBytes = {'k', 'e', 'e', 'p', ' ', 'm', 'e', '\n'};

    struct Plant {
        const char* what;
        bool (*make)(const std::string& path, const std::string& target);
    };
    // Each plant sits at the capture path. The hard link and the symbolic link both point at
    // target, whose bytes must stay unchanged after the capture.
    const Plant plants[] = {
        {"plain file", [](const std::string& path, const std::string&) {
             WriteFileBytes(path, {'p', 'l', 'a', 'n', 't', 'e', 'd', '\n'});
             return true;
         }},
        {"hard link", [](const std::string& path, const std::string& to) {
             return CreateHardLinkA(path.c_str(), to.c_str(), nullptr) != FALSE;
         }},
        {"symbolic link", [](const std::string& path, const std::string& to) {
             return CreateSymbolicLinkA(path.c_str(), to.c_str(), 0) != FALSE;
         }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        // Clearing the path first matters because CreateHardLinkA and CreateSymbolicLinkA fail
        // when the path already exists.
        RemoveFile(Path());
        RemoveFile(target);
        WriteFileBytes(target, targetBytes);
        // A link that cannot be made is reported and that case is skipped. Creating a symbolic
        // link can need a privilege the account lacks.
        if (!plant.make(Path(), target)) {
            std::printf("Wine could not make a %s here (error %lu): that case is not checked\n", plant.what,
                        GetLastError());
            continue;
        }
        StringLog log;
        Capture(log);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(ReadFileBytes(target), targetBytes);
        EXPECT_EQ(DecipheredCaptureText(Path()).rfind("HKEY_CLASSES_ROOT\\.accda\t=REG_SZ\tAccess.ACCDAExtension.12\n", 0), 0u);
        EXPECT_TRUE(GetFileAttributesA(Path().c_str()) & FILE_ATTRIBUTE_HIDDEN);
    }
    RemoveFile(target);
}

TEST_F(CaptureFile, ACaptureThatCannotBeWrittenLeavesNoFileAndIsLogged)
{
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "Access.ACCDAExtension.12");

    // A folder in the file's place can be neither removed as a file nor written.
    ASSERT_TRUE(CreateDirectoryA(Path().c_str(), nullptr));
    StringLog log;
    RegistryValueSet set(true, log);
    AddDefaultRegistryValues(set);
    set.CaptureAll();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Couldn't remove the old capture file '" + Path() + "' (error ", 0), 0u)
        << log.Lines()[0];
    RemoveDirectoryA(Path().c_str());

    // A temporary folder that does not exist: nothing can be created.
    ScopedEnvironmentVariable tmp("TMP", "C:\\no such folder\\deeper");
    ScopedEnvironmentVariable temp("TEMP", "C:\\no such folder\\deeper");
    const std::string missingPath = RegistryValueSet::CaptureFilePath();
    StringLog missingLog;
    RegistryValueSet missing(true, missingLog);
    AddDefaultRegistryValues(missing);
    missing.CaptureAll();
    // Both variables are restored before the checks, so the fixture's TearDown cleans the real
    // temporary folder.
    tmp.Restore();
    temp.Restore();

    EXPECT_EQ(missingPath, "C:\\no such folder\\deeper\\~QXReg.dat");
    EXPECT_FALSE(PathExists(missingPath));
    ASSERT_EQ(missingLog.Lines().size(), 1u);
    EXPECT_EQ(missingLog.Lines()[0].rfind("Couldn't create the capture file '" + missingPath + "' (error ", 0), 0u)
        << missingLog.Lines()[0];
}

TEST_F(CaptureFile, BrokenFilesApplyNothingWrong)
{
    // A set built with one argument is used here only to produce enciphered capture text for the
    // broken files.
    RegistryValueSet source(true);
    source.values.emplace_back(RegistryRoot::ClassesRoot, ".accda", "");
    source.values.emplace_back(RegistryRoot::ClassesRoot, "Access.Application\\CurVer", "");
    source.values[0].SetFromText("REG_SZ", "Access.ACCDAExtension.12");
    source.values[1].SetFromText("REG_SZ", "Access.Application.12 and a text long enough to span blocks");
    const std::vector<std::uint8_t> whole = EncipherCaptureText(source.CaptureText());
    // Row 0's line is 58 bytes, so a cut at 64 bytes, eight blocks, ends six bytes into the second
    // line. Requiring more than 72 bytes makes sure that line goes past the cut.
    ASSERT_GT(whole.size(), 72u);

    // XOR-ing every byte with 0x5A keeps the length a whole number of blocks, but it deciphers to
    // text that matches no row.
    std::vector<std::uint8_t> foreign = whole;
    for (std::uint8_t& byte : foreign) {
        byte ^= 0x5A;
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool kept;               // the file is still there afterwards
        bool firstApplied;       // row 0 comes back
        const char* logStart;    // the one log line, or nothing
    };
    // A length that is not a whole number of blocks, or that exceeds the limit, counts as corrupt:
    // the file is kept and one line is logged with its byte count. A whole-block cut applies the
    // complete first line and deletes the file silently, and so do the foreign bytes, which apply
    // nothing.
    const Case cases[] = {
        {"cut inside a block", std::vector<std::uint8_t>(whole.begin(), whole.end() - 3), true, false,
         "The capture file '"},
        {"cut at a block boundary", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 64), false, true,
         nullptr},
        {"foreign bytes", foreign, false, false, nullptr},
        {"far too large", std::vector<std::uint8_t>(CaptureFileSizeLimit + 8, 0x41), true, false,
         "The capture file '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(Path());
        WriteFileBytes(Path(), c.bytes);
        // Both values are reset for every case, so what one case restores cannot make the next
        // case pass.
        SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "now");
        SetStringValue(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "now");

        StringLog log;
        Restore(log);
        EXPECT_EQ(PathExists(Path()), c.kept);
        EXPECT_EQ(Text(".accda"), c.firstApplied ? "Access.ACCDAExtension.12" : "now");
        // The line cut short is never applied, shortened or not.
        EXPECT_EQ(Text("Access.Application\\CurVer"), "now");
        if (c.logStart) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].rfind(c.logStart, 0), 0u) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find("is corrupt (" + std::to_string(c.bytes.size()) + " bytes)"),
                      std::string::npos)
                << log.Lines()[0];
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(CaptureFile, AFileThatCannotBeReadIsKept)
{
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "Access.ACCDAExtension.12");
    StringLog log;
    Capture(log);
    SetStringValue(HKEY_CLASSES_ROOT, ".accda", "", "now");

    // Held open by someone else: the restore cannot read it and must not lose it.
    FileHandle held(CreateFileA(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
    Restore(log);
    held.Close();

    EXPECT_TRUE(PathExists(Path()));
    EXPECT_EQ(Text(".accda"), "now");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Couldn't open the capture file '" + Path() + "' (error ", 0), 0u)
        << log.Lines()[0];

    // Once it can be read, the restore goes through.
    Restore(log);
    EXPECT_FALSE(PathExists(Path()));
    EXPECT_EQ(Text(".accda"), "Access.ACCDAExtension.12");
}

}  // namespace
