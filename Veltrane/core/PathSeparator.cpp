/*
 * Defines the backslash that FilePath joins and splits paths on.
 */
#include "core/PathSeparator.h"

const char* const PathSeparator = "\\";
