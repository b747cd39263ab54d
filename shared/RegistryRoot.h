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
