// The one member of FilePath that asks the file system; the rest is portable.
#include <windows.h>

#include "FilePath.h"

bool FilePath::IsExistingFile() const
{
    const DWORD attributes = GetFileAttributesA(text.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
