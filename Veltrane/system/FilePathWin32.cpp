// The one member of FilePath that asks the file system; the rest is portable.
#include "core/FilePath.h"
#include "win32/FileSystem.h"

bool FilePath::IsExistingFile() const
{
    return FileExists(text.c_str());
}
