#pragma once

// The predefined registry roots that the launcher and the permissions program name. Kept free of
// <windows.h> so that the shared table and the portable capture code can use it; the Windows layer
// maps it to the predefined key handles.
enum class RegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
};

// Every root with its full name, as logs and the capture file write it.
struct RegistryRootNaming {
    RegistryRoot root;
    const char* name;
};
inline constexpr RegistryRootNaming RegistryRootNames[] = {
    {RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {RegistryRoot::Users, "HKEY_USERS"},
};

// The root's name from the table above ("HKEY_CLASSES_ROOT", say).
const char* RegistryRootName(RegistryRoot root);
