/*
 * Builds and tears down a throwaway machine state for running the launcher end to end. It makes
 * folders under a fixed root holding copies of a built MSACCESS.EXE, each with a small type
 * library beside it, and registry entries that register those copies as a full install or as a
 * runtime through Windows Installer data, plus planted values that the launcher captures and
 * restores. The constructor and the destructor both call Clean, so each test starts and ends with
 * the same keys, folders, log file and environment variables removed. Tests configure the copied
 * program through environment variables with StandIn and WatchValues, call Run, then read the log,
 * the record file and registry values through ReadRaw, Export and Differences.
 */
#include "LaunchWorld.h"

#include <oleauto.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/BuildEdition.h"
#include "process/IsAccessRunning.h"
#include "shared/DefaultRegistryValues.h"
#include "PackedGuid.h"
#include "TempFiles.h"
#include "ThrowawayPrefix.h"
#include "win32/UniqueHandle.h"

namespace {

// MakeObjectLibrary stamps this GUID into each MSACC.OLB, and Clean deletes the TypeLib key
// carrying the same GUID.
const GUID ObjectLibraryGuid = {0x4AFFC9A0, 0x5F99, 0x101B, {0xAF, 0x4E, 0x00, 0xAA, 0x00, 0x3F, 0x0F, 0x07}};
// Per-machine Windows Installer data: runtime registration writes beneath it and Clean removes
// from it, in both registry views.
const char* const InstallerUserData = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18";

// The runtimes' Installer codes: packed for 2002 and 2003 (one language per product), braced with
// the English language for 2007 and later.
struct RuntimeCodes {
    const char* product;
    const char* component;
};
// RegisterRuntime looks codes up with at(), so a year missing here throws std::out_of_range there,
// while Clean walks every entry.
const std::map<int, RuntimeCodes> Runtimes = {
    {2002, {"9040C10900063D11C8EF00054038389C", "769E92CC2CB71D119A12000A9CE1A23A"}},
    {2003, {"9040C10900063D11C8EF10054038389C", "8F287D2F41B64AF4F8AB65C5DD9B2B8A"}},
    {2007, {"{90120000-001C-0409-0000-0000000FF1CE}", "{0638C49D-BB8B-4CD1-B191-054E8F325736}"}},
    {2010, {"{90140000-001C-0409-0000-0000000FF1CE}", "{AE393348-E564-4894-B8C5-EBBC5E72EFC6}"}},
    {2013, {"{90150000-001C-0409-0000-0000000FF1CE}", "{A3E12EF0-7C3B-4493-99A3-F92FCD0AA512}"}},
    {2016, {"{90160000-001C-0409-0000-0000000FF1CE}", "{E34AA7C4-8845-4BD7-BAC6-26554B60823B}"}},
};

// The Edition makers use at(), so an unlisted year throws; Clean deletes the HKCR tree of every
// ProgId listed.
const std::map<int, std::string> ProgIds = {
    {2002, "Access.Application.10"}, {2003, "Access.Application.11"}, {2007, "Access.Application.12"},
    {2010, "Access.Application.14"}, {2013, "Access.Application.15"}, {2016, "Access.Application.16"},
};

std::string Packed(const char* code)
{
    // Braced codes go through PackGuid, and codes without a leading brace, like the 2002 and 2003
    // ones, are returned unchanged.
    return code[0] == '{' ? PackGuid(code) : std::string(code);
}

std::wstring Wide(const std::string& text)
{
    // Each char becomes one wchar_t with the same value, which keeps the meaning of ASCII paths.
    return std::wstring(text.begin(), text.end());
}

// A small 32-bit type library with the Access object library's GUID and version 9.0.
void MakeObjectLibrary(const std::string& path)
{
    ICreateTypeLib2* library = nullptr;
    // The library's GUID, version and name are set on the created object, and nothing reaches disk
    // until SaveAllChanges.
    if (CreateTypeLib2(SYS_WIN32, Wide(path).c_str(), &library) != S_OK) {
        throw std::runtime_error("cannot make " + path);
    }
    library->SetGuid(ObjectLibraryGuid);
    library->SetVersion(9, 0);
    library->SetLcid(0);
    library->SetName(const_cast<LPOLESTR>(L"StandInAccessObjects"));
    library->SaveAllChanges();
    library->Release();
}

void MakeFolders(const std::string& path)
{
    // The search starts at index 3 to pass a drive prefix: for "C:\LaunchWorld\Full" the first
    // backslash found is the one after LaunchWorld, so "C:\LaunchWorld" is made first and the full
    // path afterwards, with failures for existing folders ignored.
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
}

std::string RootName(HKEY root)
{
    // These prefixes match the form of watch entries such as "HKCR\Access.Application\CurVer|",
    // and any other root prints "?".
    if (root == HKEY_CLASSES_ROOT) return "HKCR";
    if (root == HKEY_CURRENT_USER) return "HKCU";
    if (root == HKEY_LOCAL_MACHINE) return "HKLM";
    return "?";
}

// Windows Installer keeps its data in the 64-bit view of a 64-bit Windows, where msi.dll and the
// launcher's subkey listing read it; the launcher's other reads see the view of a 32-bit program.
// In a 32-bit prefix both are the one view.
constexpr REGSAM InstallerView = KEY_WOW64_64KEY;

// Creates or opens the HKLM key in the requested view, throwing on failure; the key closes when
// the returned handle goes out of scope.
RegistryKeyHandle CreateKeyIn(REGSAM view, const std::string& key)
{
    HKEY created = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &created,
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create HKLM\\" + key);
    }
    return RegistryKeyHandle(created);
}

void SetIn(REGSAM view, const std::string& key, const std::string& name, DWORD type, const void* data, DWORD size)
{
    const RegistryKeyHandle created = CreateKeyIn(view, key);
    // For REG_SZ the caller's size must count the terminating null, as RegisterRuntime's size() +
    // 1 does.
    RegSetValueExA(created.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

void DeleteTreeIn(REGSAM view, const std::string& key)
{
    // Splits at the last backslash into parent and leaf; a missing parent returns quietly, so
    // Clean may call this for keys that were never made.
    const std::string::size_type slash = key.rfind('\\');
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.substr(0, slash).c_str(), 0, KEY_ALL_ACCESS | view, &opened) !=
        ERROR_SUCCESS) {
        return;
    }
    const RegistryKeyHandle parent(opened);
    // Removes the leaf and all its subkeys within the view the parent was opened in.
    RegDeleteTreeA(parent.Get(), key.substr(slash + 1).c_str());
}

}  // namespace

Edition ShippedEdition()
{
    const int year = BuildEdition();
    // The program path is relative; Run resolves it through BuiltProgram.
    return {year, "Veltrane.exe", ProgIds.at(year)};
}

Edition EditionLauncher(int year)
{
    // For 2003 this gives "editions\2003\Veltrane.exe".
    return {year, "editions\\" + std::to_string(year) + "\\Veltrane.exe", ProgIds.at(year)};
}

Edition TestEdition(int year)
{
    return {year, "VeltraneTest" + std::to_string(year) + ".exe", ProgIds.at(year)};
}

// The end-to-end tests compare against these strings, such as "(none)", "REG_DWORD 1" and "REG_SZ
// \"No\"".
std::string Describe(const RawValue& value)
{
    if (!value.Exists()) {
        return "(none)";
    }
    // A REG_DWORD whose size is not exactly 4 bytes falls through to the generic type-and-size
    // form.
    if (value.type == REG_DWORD && value.bytes.size() == 4) {
        return "REG_DWORD " + std::to_string(value.Number());
    }
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
        return std::string(value.type == REG_SZ ? "REG_SZ \"" : "REG_EXPAND_SZ \"") + value.Text() + "\"";
    }
    return "type " + std::to_string(value.type) + ", " + std::to_string(value.bytes.size()) + " bytes";
}

// Two missing values count as equal whatever their fields hold, while present values must match in
// both type and raw bytes.
bool Same(const RawValue& a, const RawValue& b)
{
    if (a.Exists() != b.Exists()) {
        return false;
    }
    return !a.Exists() || (a.type == b.type && a.bytes == b.bytes);
}

std::string Describe(const ValueName& name)
{
    // Gives the same form as watch entries: CurVer with its empty value name yields
    // "HKCR\Access.Application\CurVer|".
    return RootName(name.root) + "\\" + name.key + "|" + name.name;
}

RawValue ReadRaw(const ValueName& name)
{
    return GetRawValue(name.root, name.key, name.name);
}

void WriteString(const ValueName& name, const std::string& text)
{
    SetStringValue(name.root, name.key, name.name, text);
}

void WriteDword(const ValueName& name, DWORD number)
{
    SetDwordValue(name.root, name.key, name.name, number);
}

void DeleteValue(const ValueName& name)
{
    DeleteValue(name.root, name.key, name.name);
}

std::vector<ValueName> CapturedValues(int year)
{
    std::vector<ValueName> names;
    for (std::size_t row = 0; row < DefaultRegistryValueCount; ++row) {
        // The first DefaultClassesRootRowCount rows belong under HKCR and the rest under HKLM.
        const HKEY root = row < DefaultClassesRootRowCount ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
        names.push_back({root, DefaultRegistryValues[row].key, DefaultRegistryValues[row].valueName});
    }
    // Only 2007 adds the three HKCU language values, which makes the 2007 list the largest and
    // explains why Clean uses it.
    if (year == 2007) {
        for (const char* name : {"UILanguage", "HelpLanguage", "FollowSystemUI"}) {
            names.push_back({HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\12.0\\Common\\LanguageResources", name});
        }
    }
    return names;
}

Snapshot Export(const std::vector<ValueName>& names)
{
    Snapshot snapshot;
    for (const ValueName& name : names) {
        snapshot.push_back(ReadRaw(name));
    }
    return snapshot;
}

std::vector<std::string> Differences(const std::vector<ValueName>& names, const Snapshot& before, const Snapshot& after)
{
    std::vector<std::string> lines;
    // Compares position by position and stops at the shortest of the three lists, so the names and
    // both snapshots must come from the same CapturedValues call order; an empty result means
    // nothing changed.
    for (std::size_t i = 0; i < names.size() && i < before.size() && i < after.size(); ++i) {
        if (!Same(before[i], after[i])) {
            lines.push_back(Describe(names[i]) + ": before " + Describe(before[i]) + ", after " + Describe(after[i]));
        }
    }
    return lines;
}

LaunchWorld::LaunchWorld(Edition edition) : edition_(std::move(edition))
{
    // The world replaces Access's registration wholesale, which only a prefix made for the run
    // may see.
    RequireThrowawayPrefix();
    // Keys and files left behind by an interrupted earlier run would otherwise leak into this one.
    Clean();
    MakeFolders(Root());
    // A machine where Windows Installer has installed something: the Installer's per-machine data
    // is there, even when Access is not.
    for (const REGSAM view : {REGSAM(0), InstallerView}) {
        CreateKeyIn(view, std::string(InstallerUserData) + "\\Components");
    }
}

LaunchWorld::~LaunchWorld()
{
    Clean();
}

std::string LaunchWorld::Root()
{
    return "C:\\LaunchWorld";
}

std::string LaunchWorld::InstallStandIn(const std::string& folder)
{
    const std::string target = Root() + "\\" + folder;
    MakeFolders(target);
    const std::string executable = target + "\\MSACCESS.EXE";
    // FALSE lets the copy overwrite an existing MSACCESS.EXE in the folder.
    if (!CopyFileA(BuiltProgram("MSACCESS.EXE").c_str(), executable.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the stand-in to " + executable);
    }
    // ObjectLibraryRule expects the registered library path to be Root()\Full\MSACC.OLB, the file
    // made here.
    MakeObjectLibrary(target + "\\MSACC.OLB");
    return executable;
}

void LaunchWorld::RegisterFullInstall(const std::string& executable)
{
    // The command value becomes "\"<exe>\" /NOSTARTUP \"%1\"" under the edition's ProgId.
    WriteString({HKEY_CLASSES_ROOT, edition_.progId + "\\shell\\open\\command", ""},
                "\"" + executable + "\" /NOSTARTUP \"%1\"");
}

void LaunchWorld::RegisterRuntime(const std::string& executable)
{
    const RuntimeCodes& codes = Runtimes.at(edition_.year);
    const std::string userData = InstallerUserData;
    const std::string component = userData + "\\Components\\" + Packed(codes.component);
    const DWORD size = static_cast<DWORD>(executable.size() + 1);
    // From 2007 on, the component value and the InstallProperties WindowsInstaller=1 value both go
    // into the Installer view; earlier years create the component key in the Installer view so the
    // subkey listing finds it, but write its value in view 0.
    if (edition_.year >= 2007) {
        // Asked through msi.dll, which reads the Installer's view.
        SetIn(InstallerView, component, Packed(codes.product), REG_SZ, executable.c_str(), size);
        const DWORD one = 1;
        SetIn(InstallerView, userData + "\\Products\\" + Packed(codes.product) + "\\InstallProperties",
              "WindowsInstaller", REG_DWORD, &one, sizeof one);
    } else {
        // Listed in the Installer's view, read in the program's.
        CreateKeyIn(InstallerView, component);
        SetIn(0, component, Packed(codes.product), REG_SZ, executable.c_str(), size);
    }
}

std::pair<std::string, std::string> LaunchWorld::InstallBoth()
{
    // Both copies exist before either registration is written, and the pair comes back as {full,
    // runtime}.
    const std::string full = InstallStandIn("Full");
    const std::string runtime = InstallStandIn("Runtime");
    RegisterFullInstall(full);
    RegisterRuntime(runtime);
    return {full, runtime};
}

void LaunchWorld::PlantCapturedValues(const std::string& curVer)
{
    const std::vector<ValueName> names = CapturedValues(edition_.year);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every fifth value (indices 4, 9, 14, …) is planted as a DWORD, so index 4 becomes
        // REG_DWORD 1004 and index 3 becomes "before 3", letting Differences catch type changes as
        // well as text changes.
        if (i % 5 == 4) {
            WriteDword(names[i], static_cast<DWORD>(1000 + i));
        } else {
            WriteString(names[i], "before " + std::to_string(i));
        }
    }
    // Written after the loop, so these two values win over any captured row with the same key and
    // name.
    WriteString({HKEY_CLASSES_ROOT, ".mdb", ""}, "Access.MDBFile");
    WriteString({HKEY_CLASSES_ROOT, "Access.Application\\CurVer", ""}, curVer);
}

void LaunchWorld::StandIn(const std::string& variable, const std::string& value)
{
    // Clean's environment.Restore() puts these variables back.
    environment.Set(variable, value);
}

void LaunchWorld::WatchValues(const std::vector<std::string>& entries)
{
    std::string joined;
    for (const std::string& entry : entries) {
        // Joins with ';', so {"a","b"} becomes "a;b"; an empty list still sets
        // STANDIN_ACCESS_RECORD, which is how a test gets a record with no watched values.
        joined += (joined.empty() ? "" : ";") + entry;
    }
    StandIn("STANDIN_ACCESS_VALUES", joined);
    StandIn("STANDIN_ACCESS_RECORD", RecordPath());
}

std::string LaunchWorld::RecordPath() const
{
    return Root() + "\\standin-record.txt";
}

std::optional<StandInAccessRecord> LaunchWorld::Record() const
{
    return StandInAccessRecord::Load(RecordPath());
}

RunResult LaunchWorld::Run(const std::string& arguments, std::function<BoxAnswer(const MessageBoxRecord&)> answer,
                           std::function<void(DWORD)> whileRunning, DWORD timeoutMs)
{
    RunOptions options;
    options.program = BuiltProgram(edition_.program);
    // The quoted program path leads the arguments, so the launcher sees its own path as the first
    // token.
    options.commandLine = Quoted(options.program) + " " + arguments;
    options.timeoutMs = timeoutMs;
    options.answer = std::move(answer);
    options.whileRunning = std::move(whileRunning);
    return RunProgram(options);
}

std::string LaunchWorld::LogPath()
{
    char desktop[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
    // The launcher's log lives on the desktop; Clean deletes it, and ObjectLibraryRule deletes it
    // between cases.
    return std::string(desktop) + "\\VeltraneLog5.txt";
}

std::string LaunchWorld::Log()
{
    // Binary mode keeps the "\r\n" endings that LinesInOrder searches for, and a missing file
    // reads as an empty string.
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string LaunchWorld::TempFolder()
{
    char folder[MAX_PATH + 1] = {};
    // GetTempPathA ends the path with a backslash, so Clean appends the file name directly.
    GetTempPathA(MAX_PATH + 1, folder);
    return folder;
}

int LaunchWorld::EndStandIns()
{
    int ended = 0;
    // Ends every process that IsAccessProcess accepts and waits up to 10 s for each, so its files
    // are released before Clean removes them; the count returned is what
    // ShortWaitAndWaitingForAccessToClose checks against 1.
    for (const DWORD id : RunningProcessIds()) {
        if (!IsAccessProcess(id)) {
            continue;
        }
        KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
        if (process && TerminateProcess(process.Get(), 0)) {
            WaitForSingleObject(process.Get(), 10000);
            ++ended;
        }
    }
    return ended;
}

bool LaunchWorld::StandInRunning()
{
    return IsAccessRunning();
}

// A process just made lists no module yet, and the check goes by the name of its first one.
KernelHandle LaunchWorld::StartStandInByItself(const std::string& executable)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + executable + "\"";
    if (!CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        throw std::runtime_error("cannot start " + executable);
    }
    KernelHandle access(process.hProcess);
    const KernelHandle thread(process.hThread);
    // Polls every 10 ms for up to 30 s; the thread handle closes on return while the process
    // handle goes to the caller.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!IsAccessRunning()) {
        if (GetTickCount64() >= deadline) {
            throw std::runtime_error("the stand-in Access never showed as running");
        }
        Sleep(10);
    }
    return access;
}

void LaunchWorld::Clean()
{
    // Processes end first so that files under Root can be removed.
    EndStandIns();
    for (const ValueName& name : CapturedValues(2007)) {
        // Deletes whole keys, not just the captured values within them.
        RegDeleteTreeA(name.root, name.key.c_str());
    }
    for (const auto& [year, progId] : ProgIds) {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, progId.c_str());
    }
    for (const char* key : {"Access.Application.8", "Access.Application.9", "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}",
                            "TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}"}) {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
    }
    for (const auto& [year, codes] : Runtimes) {
        const std::string userData = InstallerUserData;
        for (const REGSAM view : {REGSAM(0), InstallerView}) {
            DeleteTreeIn(view, userData + "\\Components\\" + Packed(codes.component));
            DeleteTreeIn(view, userData + "\\Products\\" + Packed(codes.product));
        }
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Office");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Shared Tools\\Graphics Filters");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneTests");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\VeltraneTests");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "hkcu");
    RemoveFolderTree(Root());
    DeleteFileA(LogPath().c_str());
    const std::string capture = TempFolder() + "~QXReg.dat";
    // Clearing the attributes first stops a read-only flag from making DeleteFileA fail.
    SetFileAttributesA(capture.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(capture.c_str());
    // Restored last, after every file and key step is done.
    environment.Restore();
}

::testing::AssertionResult LinesInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    std::size_t position = 0;
    for (const std::string& line : lines) {
        // Each expected line must sit whole between a preceding "\n" and a following "\r\n", and
        // the search starts where the previous match ended.
        const std::size_t found = log.find("\n" + line + "\r\n", position);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "no line \"" << line << "\" after position " << position
                                                 << " in the log:\n"
                                                 << log;
        }
        // The new position lands on the "\n" that closes the matched line, which is also the
        // leading "\n" of the next one: in "\nA\r\nB\r\n", A is found at 0, position becomes 3,
        // and B is then found at 3.
        position = found + line.size() + 2;
    }
    return ::testing::AssertionSuccess();
}
