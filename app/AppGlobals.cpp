/*
 * Defines the splash flag, true until CMivraApp::InitInstance overwrites it.
 */
#include "app/AppGlobals.h"

bool g_bSplashEnabled = true;
