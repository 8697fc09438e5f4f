// The tools library: umbrella header.
#pragma once
#include "tools/solar.h"
