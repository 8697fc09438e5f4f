// The PM-compatible platform: umbrella header. Each part of the API adds its header here.
#pragma once
#include "pm/types.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/dev.h"
#include "pm/win.h"
#include "pm/shl.h"
#include "pm/dde.h"
#include "pm/prf.h"
#include "pm/drg.h"
#include "pm/hlp.h"
#include "pm/stddlg.h"

#ifdef __cplusplus
extern "C" {
#endif
// Version text of the platform library.
const char* PmQueryVersion(void);
#ifdef __cplusplus
}
#endif
