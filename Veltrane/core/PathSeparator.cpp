#include "PathSeparator.h"

const char* const PathSeparator = "\\";
