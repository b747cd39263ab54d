#pragma once

// The separator between the parts of a path: one backslash. It is a constant, so it is ready
// before WinMain runs and never changes.
extern const char* const PathSeparator;
