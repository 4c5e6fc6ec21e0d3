#pragma once
// The one program-wide flag of the application itself. The look the windows share (fonts,
// dialog brush) lives with the windows in view/WindowLook.h.

#include "view/WindowLook.h"

// True when the splash window may show (the command line did not start the program as a
// server); the splash window reads it.
extern bool g_bSplashEnabled;
