#pragma once

#include <string>

// Fills buffer (at least MAX_PATH bytes, zeroed by the caller) with a special folder through
// SHGetFolderPathA, found in shell32.dll at run time. Only where that function cannot be had, and
// only for the common files folder (CSIDL_PROGRAM_FILES_COMMON), is the registry value
// "CommonFilesDir" used instead; a text that does not fit leaves the buffer empty.
void GetFolderPath(int folderId, char* buffer);
// GetFolderPath's registry fallback on its own: fills buffer (at least MAX_PATH bytes, zeroed by
// the caller) with "CommonFilesDir" for CSIDL_PROGRAM_FILES_COMMON and leaves it alone otherwise.
void FolderPathFromRegistry(int folderId, char* buffer);

// The common program files folder, or "" when it cannot be had.
std::string CommonFilesFolder();
// The local application-data folder, or "" when it cannot be had.
std::string LocalAppDataFolder();
// The local application-data folder through SHGetFolderPathA called directly, or "Failed".
std::string LocalAppDataOrFailed();
// The user's desktop folder (SHGetSpecialFolderPathA, not created), or "" when it cannot be had.
std::string DesktopFolder();

// The temporary folder, ending in "\". Throws std::runtime_error when Windows cannot give it.
std::string TempDirectory();
// The temporary folder, ending in "\", of any length; "" when Windows cannot give it.
std::string TempPathOrEmpty();
