// The printer list of the global data record: one entry per print queue, six fields joined
// by ";" (printer name, print device, device, driver, port, queue), built on first use from
// the spooler; and the System queries that read it.
#include <cstdlib>
#include <new>
#include <vector>

#include <qx/frame.h>

#include "frame/PrinterList.h"
#include "pm/prf.h"
#include "pm/spl.h"

namespace {

// The text of a spooler string, empty for null.
String Text(const char* p) { return String(p ? p : ""); }

String DeviceOfPrinters(const char* pPrinters) {
  String a = Text(pPrinters);
  USHORT n = a.Search(',');
  return n == STRING_NOTFOUND ? a : a.Copy(0, n);
}

// The print device's port; empty when the spooler does not know it.
String PortOf(const String& rDevice) {
  ULONG nNeeded = 0;
  SplQueryDevice(nullptr, rDevice.GetStr(), 3, nullptr, 0, &nNeeded);
  if (!nNeeded) return String();
  std::vector<BYTE> aBuf(nNeeded);
  if (SplQueryDevice(nullptr, rDevice.GetStr(), 3, aBuf.data(), nNeeded, &nNeeded) != NO_ERROR)
    return String();
  return Text(reinterpret_cast<const PRDINFO3*>(aBuf.data())->pszLogAddr);
}

Container* sModuleList = nullptr;  // before there is a global data record

Container*& ListSlot() {
  QXDATA* d = GetQXData();
  return d ? d->mpPrinterList : sModuleList;
}

}  // namespace

namespace internal {

void FreePrinterList() {
  Container*& rp = ListSlot();
  if (!rp) return;
  for (uint32_t i = 0; i < rp->Count(); ++i) delete static_cast<String*>(rp->GetObject(i));
  delete rp;
  rp = nullptr;
}

Container* BuildPrinterList() {
  FreePrinterList();
  Container* pList = new (std::nothrow) Container(1024, 16, 16);
  if (!pList) return nullptr;
  ListSlot() = pList;
  ULONG nReturned = 0, nTotal = 0, nNeeded = 0;
  SplEnumQueue(nullptr, 3, nullptr, 0, &nReturned, &nTotal, &nNeeded, nullptr);
  if (!nNeeded) return pList;
  std::vector<BYTE> aBuf(nNeeded);
  SPLERR e = SplEnumQueue(nullptr, 3, aBuf.data(), nNeeded, &nReturned, &nTotal, &nNeeded, nullptr);
  if (e != NO_ERROR && e != ERROR_MORE_DATA) return pList;
  const PRQINFO3* pQueues = reinterpret_cast<const PRQINFO3*>(aBuf.data());
  for (ULONG i = 0; i < nReturned; ++i) {
    const PRQINFO3& q = pQueues[i];
    String aDevice = DeviceOfPrinters(q.pszPrinters);
    String aDriver = Text(q.pszDriverName), aDevName;
    USHORT nDot = aDriver.Search('.');
    if (nDot != STRING_NOTFOUND) {
      aDevName = aDriver.Copy(nDot + 1);
      aDriver.Erase(nDot);
    }
    String* pEntry = new (std::nothrow) String(Text(q.pszComment));
    if (!pEntry) break;
    *pEntry += ';';
    *pEntry += aDevice;
    *pEntry += ';';
    *pEntry += aDevName;
    *pEntry += ';';
    *pEntry += aDriver;
    *pEntry += ';';
    *pEntry += PortOf(aDevice);
    *pEntry += ';';
    *pEntry += Text(q.pszName);
    if (!pList->Insert(pEntry)) {
      delete pEntry;
      break;
    }
  }
  return pList;
}

Container* PrinterList() {
  Container* p = ListSlot();
  return p ? p : BuildPrinterList();
}

String PrinterListField(uint32_t nEntry, USHORT nField) {
  Container* p = PrinterList();
  String* pEntry = p ? static_cast<String*>(p->GetObject(nEntry)) : nullptr;
  return pEntry ? pEntry->GetToken(nField, ';') : String();
}

// The default print device from the profile: the text before the first ";". FALSE when the
// profile names none.
BOOL DefaultPrintDevice(String& rDevice) {
  char aBuf[256];
  if (!PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "PRINTER", nullptr, aBuf, sizeof aBuf))
    return FALSE;
  rDevice = String(aBuf).GetToken(0, ';');
  return TRUE;
}

}  // namespace internal

USHORT System::GetPrinterCount() {
  Container* p = internal::PrinterList();
  return p ? USHORT(p->Count()) : 0;
}

String System::GetPrinterName(USHORT i) { return internal::PrinterListField(i, 0); }

String System::GetDefaultPrinterName() {
  String aDevice;
  if (!internal::DefaultPrintDevice(aDevice)) return String();
  USHORT n = GetPrinterCount();
  for (USHORT i = 0; i < n; ++i)
    if (internal::PrinterListField(i, 1) == aDevice) return internal::PrinterListField(i, 0);
  return String();
}
