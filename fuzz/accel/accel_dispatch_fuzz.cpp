// Bytes as a script for the accelerators of a started library: accelerators made, copied and
// deleted, items inserted, removed, disabled and given sub-accelerators, accelerators inserted
// into and removed from the application, handlers pushed that delete, flush or insert, and
// keys typed into the event loop and offered as from a modal loop. Nothing may crash or touch
// an accelerator after it went; under AddressSanitizer nothing may leak.
#include <cstdint>
#include <cstdlib>

#include <pm/testing.h>

#include "window/AccelImpl.h"

namespace {

constexpr int kSlots = 8;
Accelerator* gSlots[kSlots];
Application* gpApp;

class FuzzApp : public Application {
 public:
  void Exception(short) override {}
};

struct Library {
  HAB mhAB;
  HWND mhWnd;
  Window* mpWin;
};

// The started library with one focused window, made once per fuzzing process.
Library& Lib() {
  static Library s = [] {
    Library l{};
    PmTestSetVirtualClock(TRUE);
    l.mhAB = WinInitialize(0);
    HMQ hMQ = WinCreateMsgQueue(l.mhAB, 0);
    static QXDATA sData{};
    static FuzzApp sApp;
    sData.mhAB = l.mhAB;
    sData.mhMQ = hMQ;
    sData.mpApp = &sApp;
    sData.mpAppFileName = "/fuzz/accel";
    SetQXData(&sData);
    if (!InitQX()) std::abort();
    gpApp = &sApp;
    l.mpWin = new Window(nullptr, 0);
    l.mpWin->SetPosSizePixel(Point(0, 0), Size(100, 100));
    l.mpWin->Show();
    l.mpWin->GrabFocus();
    PmTestRunQueues();
    return l;
  }();
  return s;
}

// The keys a script types: plain, shifted and with Ctrl, and standard commands.
const KeyCode kKeys[] = {KeyCode(KEY_A),         KeyCode(KEY_B),
                         KeyCode(KEY_K | KEY_CTRL), KeyCode(KEY_F5),
                         KeyCode(0x2505),        KeyCode(KEYFN_COPY),
                         KeyCode(KEYFN_CUT),     KeyCode(KEY_DELETE | KEY_SHIFT),
                         KeyCode(),              KeyCode(KEY_S | KEY_CTRL | KEY_SHIFT)};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Deletes a slot's accelerator; the others' items let go of it first, as an application
// must before it destroys a sub-accelerator.
void Kill(int n) {
  Accelerator* p = gSlots[n];
  if (!p) return;
  gSlots[n] = nullptr;
  for (Accelerator* q : gSlots)
    if (q)
      for (USHORT i = 0; i < q->GetItemCount(); ++i)
        if (q->GetAccel(q->GetItemId(i)) == p) q->ChangeAccel(q->GetItemId(i), nullptr);
  delete p;
}

// What a pushed handler does when it runs.
struct Action : LinkHdl {
  uint8_t mnOp = 0, mnArg = 0;
  long Run(Accelerator*) {
    switch (mnOp % 4) {
      case 0: Kill(mnArg % kSlots); break;
      case 1: gpApp->FlushAccel(); break;
      case 2:
        if (gSlots[mnArg % kSlots]) gpApp->InsertAccel(gSlots[mnArg % kSlots], AccelType(mnArg & 1));
        break;
      case 3: gpApp->RemoveAccel(gSlots[mnArg % kSlots]); break;
    }
    return mnArg & 0x80;
  }
};
Action gActions[64];

void TypeKey(const KeyCode& rKey) {
  USHORT nCode = rKey.GetFullCode();
  if ((nCode & KEY_CODE) < KEY_A || (nCode & KEY_CODE) > KEY_Z) {
    internal::DispatchAccelKey(*internal::Data()->mpAccelList, 0, rKey, 0);
    return;
  }
  if (nCode & KEY_SHIFT) PmTestKeyDown(VK_SHIFT, 0);
  if (nCode & KEY_CTRL) PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyPress(0, USHORT('a' + (nCode & KEY_CODE) - KEY_A));
  if (nCode & KEY_CTRL) PmTestKeyUp(VK_CTRL, 0);
  if (nCode & KEY_SHIFT) PmTestKeyUp(VK_SHIFT, 0);
  for (int i = 0; i < 64 && gpApp->AnyInput(INPUT_ANY); ++i) gpApp->Reschedule();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Lib();
  size_t nActions = 0;
  for (size_t i = 0; i + 3 < size && i < 4 * 512; i += 4) {
    uint8_t op = data[i], a = data[i + 1], b = data[i + 2], c = data[i + 3];
    int n = a % kSlots;
    Accelerator* p = gSlots[n];
    const KeyCode& k = kKeys[b % kKeyCount];
    USHORT id = USHORT(c % 8);
    switch (op % 14) {
      case 0:
        if (!p) gSlots[n] = new Accelerator;
        break;
      case 1: Kill(n); break;
      case 2: if (p) p->InsertItem(id, k); break;
      case 3: if (p) p->RemoveItem(id); break;
      case 4: if (p) p->ChangeAccel(id, gSlots[b % kSlots]); break;
      case 5: if (p) gpApp->InsertAccel(p, AccelType(c & 1)); break;
      case 6: gpApp->RemoveAccel(p); break;
      case 7:
        if (p && nActions < 64) {
          Action& r = gActions[nActions++];
          r.mnOp = b;
          r.mnArg = c;
          Link aLink = LINK(&r, Action, Run);
          if (b & 0x10) p->PushSelectHdl(aLink);
          else if (b & 0x20) p->PushDeactivateHdl(aLink);
          else p->PushActivateHdl(aLink);
        }
        break;
      case 8: TypeKey(k); break;
      case 9: internal::DispatchAccelKey(*internal::Data()->mpAccelList, 1, k, c); break;
      case 10: gpApp->FlushAccel(); break;
      case 11: if (p) p->EnableItem(id, c & 1); break;
      case 12:
        if (p && !gSlots[b % kSlots]) gSlots[b % kSlots] = new Accelerator(*p);
        break;
      case 13:
        if (p && gSlots[b % kSlots]) *gSlots[b % kSlots] = *p;
        break;
    }
  }
  for (int n = 0; n < kSlots; ++n) Kill(n);
  if (internal::Data()->mpAccelList->mpActive || internal::Data()->mpAccelList->mpDeferred)
    std::abort();  // every accelerator took itself out as it went
  return 0;
}
