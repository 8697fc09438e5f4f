// Identification of the platform library.
#include "pm/pm.h"

extern "C" const char* PmQueryVersion(void) { return "PM-compatible platform 2.21"; }
