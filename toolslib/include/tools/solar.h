// Basic types of the tools library.
#pragma once
#include <cstdint>

#ifndef QX_BOOL_DEFINED
#define QX_BOOL_DEFINED
typedef unsigned char BOOL;
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
