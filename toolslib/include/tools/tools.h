// The tools library: umbrella header.
#pragma once
#include "tools/solar.h"
// Text, dates and times, locale settings, wildcards.
#include "tools/string.h"
#include "tools/datetime.h"
#include "tools/intl.h"
#include "tools/wldcrd.h"
// Containers, callbacks, geometry, numbers, files, the generic recorder, threads.
#include "tools/bigint.h"
#include "tools/contnr.h"
#include "tools/fract.h"
#include "tools/fsys.h"
#include "tools/gen.h"
#include "tools/link.h"
#include "tools/mthread.h"
#include "tools/mtf.h"
