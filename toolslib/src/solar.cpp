#include "tools/solar.h"
