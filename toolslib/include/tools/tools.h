// The tools library: umbrella header.
#pragma once
#include "tools/solar.h"
// Text, dates and times, locale settings, wildcards.
#include "tools/string.h"
