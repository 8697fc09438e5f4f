// Multi-thread mode of the tools library. The class library switches it on at start-up,
// before a second thread (the print thread) exists; shared records of the tools library
// count their references atomically once it is on. Objects themselves are not locked: one
// object is used by one thread at a time.
//
// Memory: the tools library keeps the global operator new; code that tests an allocation
// result allocates with new (std::nothrow), which answers null instead of throwing.
#pragma once
#include "tools/solar.h"

void EnableMultiThread(BOOL bEnable = TRUE);
BOOL IsMultiThreadEnabled();
