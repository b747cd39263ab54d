/*
 * Two file helpers over the Win32 file calls: an existence test that rejects folders, and a write
 * loop that splits large buffers.
 */
#include "win32/FileSystem.h"

#include <algorithm>

bool FileExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    // A failed GetFileAttributesA gives INVALID_FILE_ATTRIBUTES and so false; a folder gives false
    // too.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // At least one call, so that an empty write still proves the handle writable.
    do {
        // Pieces of at most 1 MiB (1048576 bytes); 3 MiB + 5 bytes takes four calls. For size 0
        // the one call writes 0 bytes.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, piece, &written, nullptr)) {
            return false;
        }
        if (written != piece) {
            // WriteFile itself succeeded, so the last error is set here to give GetLastError a
            // reason.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += piece;
    } while (done < size);
    return true;
}
