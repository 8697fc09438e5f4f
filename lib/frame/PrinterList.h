// The printer list of the global data record, shared by System and the printers.
#pragma once
#include <qx/frame.h>

namespace internal {

// The list, built on first use (null only when memory is short); entries are String*.
Container* PrinterList();
// Frees the list with its strings (the next use builds it again).
void FreePrinterList();
// Field n of entry i ("" when either is out of range).
String PrinterListField(uint32_t nEntry, USHORT nField);
// The profile's default print device; FALSE when it names none.
BOOL DefaultPrintDevice(String& rDevice);

}  // namespace internal
