// Identification of the class library.
#include <qx.h>

extern "C" const char* QXQueryVersion() { return "QX221WA 2.21"; }
