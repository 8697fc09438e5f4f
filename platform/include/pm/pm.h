// The PM-compatible platform: umbrella header.
#pragma once
#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif
// Version text of the platform library.
const char* PmQueryVersion(void);
#ifdef __cplusplus
}
#endif
