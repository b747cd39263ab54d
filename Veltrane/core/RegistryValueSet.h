#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ILog.h"
#include "core/RegistryValue.h"

// An ordered list of registry values to save and write back: in memory for a launch, or backed
// by the capture file for the one-shot capture and restore modes. Callers write the set back by
// calling RegistryValue::WriteToRegistry on each of `values`, in order.
//
// The text and file-format work is portable. CaptureAll, CaptureFilePath, SaveCaptureFile and
// LoadCaptureFile are defined beside the launcher's other Windows code, in
// capture/RegistryValueSetWin32.cpp, and exist only in the Windows build.
class RegistryValueSet {
public:
    // Failures of the capture file go to the log; the first form discards them.
    explicit RegistryValueSet(bool fileBacked);
    RegistryValueSet(bool fileBacked, ILog& log);

    // Removes the first value under HKEY_CLASSES_ROOT with this key and the default value name;
    // true when one was removed. The others keep their order.
    bool Remove(const std::string& key);

    // Reads every value from the registry; a file-backed set then saves the capture file.
    void CaptureAll();

    // The capture text of the values that have data, in order, one line each. A value that
    // cannot be written as a line that reads back the same is left out and logged.
    std::string CaptureText() const;

    // The temporary folder followed by the capture file name; the bare name when the temporary
    // folder is unknown.
    static std::string CaptureFilePath();

    // Pads and enciphers the text and writes it as a new hidden capture file, replacing (never
    // writing through) whatever was at the path. False, logged, when the file could not be
    // written whole; no partial file is left behind.
    bool SaveCaptureFile(const std::string& text);

    // Reads the capture file and applies its lines, then deletes it. A file that cannot be read
    // whole, or whose size cannot be a capture, is kept and nothing of it is applied.
    void LoadCaptureFile();

    // Deciphers count bytes in place and applies their complete, well-formed lines, each to the
    // first value whose path matches. False, with nothing applied, when count cannot be the size
    // of a capture file (not whole blocks, or over the limit).
    bool ParseCaptureData(std::size_t count, std::uint8_t* bytes);

    bool fileBacked;
    std::vector<RegistryValue> values;

private:
    ILog* log;
};

// Appends one value without data per row of DefaultRegistryValues, in table order, each with its
// row's root.
void AddDefaultRegistryValues(RegistryValueSet& set);
