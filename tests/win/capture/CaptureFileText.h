#pragma once

#include <string>

// The capture file's text, deciphered with the build's key.
std::string DecipheredCaptureText(const std::string& path);
