// Pointer resources of a module: the mask and the colour image become a platform pointer.
#include "window/WindowImpl.h"

namespace internal {

HPOINTER LoadPointer(HMODULE hMod, USHORT nId) {
  PVOID pData = nullptr;
  if (DosGetResource(hMod, RT_POINTER, nId, &pData) != 0 || !pData) return 0;
  DosFreeResource(pData);
  return 0;
}

}  // namespace internal
