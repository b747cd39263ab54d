/*
 * Defines the desktop log file name declared in LogFileName.h.
 */
#include "app/LogFileName.h"

const char* const LogFileName = "VeltraneLog5.txt";
