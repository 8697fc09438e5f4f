// Declarations shared inside the printing subsystem.
#pragma once
#include <qx/print.h>

#include "frame/Subsystems.h"

// The print thread hands the end of its job to the application's thread (mp1: the printer).
#define QXM_PRINTEND 0x1150

namespace internal {

struct NameField {
  USHORT mnOffset;
  USHORT mnSize;
};
// Printer name, device name, printer name again, driver name.
constexpr NameField kNameFields[4] = {{4, 64}, {68, 32}, {100, 32}, {132, 32}};

USHORT ReadU16(const BYTE* p);
void WriteU16(BYTE* p, USHORT n);
ULONG ReadU32(const BYTE* p);
// Copies up to the zero or the field's size, zero-fills the rest, ends the field with a zero.
void WriteName(BYTE* pField, USHORT nSize, const char* pName);
BOOL NameTerminated(const BYTE* pField, USHORT nSize);

struct PrinterAccess {
  // The opener of a printer's device context, for the graphics' PS.
  static BOOL OpenDC(OutputDevice& rDev);
  // Queue printers whose end the print thread has handed to the application's thread.
  static void AddPendingEnd(Printer* p);
  static BOOL RemovePendingEnd(Printer* p);
  // On the application's thread: starts the end timer of a printer handed over.
  static void StartHandedEnd(Printer* p);
  // A print thread is done: counted down, the multi-thread setting restored after the last.
  static void ThreadEnded();
};

}  // namespace internal
