// The other program of the DDE test: answers "PEER" on topic "QXAppEvent", acknowledges a poke
// that asks for it, answers the termination and ends. Exit status 0 when it received exactly
// the poke the test sends.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "pm/pm.h"

namespace {

// PeerProc notes here what arrived and main turns it into the exit status. sPokeRight speaks only
// for the latest poke, which is why main also wants sPokes to be 1.
int sPokes = 0;
bool sPokeRight = false;
bool sDone = false;

MRESULT EXPENTRY PeerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_DDE_INITIATE: {
      auto* init = static_cast<PDDEINIT>(PVOIDFROMMP(mp2));
      // The application name matches in either case, so the test's "peer" is answered as "PEER";
      // the topic must match exactly.
      if (strcasecmp(init->pszAppName, "PEER") == 0 && std::strcmp(init->pszTopic, "QXAppEvent") == 0)
        WinDdeRespond(hwnd, HWNDFROMMP(mp1), "PEER", "QXAppEvent", DDEI_PCONVCONTEXT(init));
      return 0;
    }
    case WM_DDE_POKE: {
      auto* dde = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
      ++sPokes;
      sPokeRight = dde && std::strcmp(DDES_PSZITEMNAME(dde), "Open") == 0 &&
                   std::strcmp(reinterpret_cast<char*>(DDES_PABDATA(dde)), "letter.txt") == 0;
      if (dde && (dde->fsStatus & DDE_FACKREQ)) {
        PVOID mem = nullptr;
        DosAllocSharedMem(&mem, nullptr, 17,
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE);
        auto* ack = static_cast<PDDESTRUCT>(mem);
        // The 12-byte header plus "Open" and its NUL make 17 bytes. The data offset is 17 too, the
        // very end of the block: no data.
        ack->cbData = 17;
        ack->fsStatus = DDE_FACK;
        ack->usFormat = 0;
        ack->offszItemName = 12;
        ack->offabData = 17;
        std::memcpy(DDES_PSZITEMNAME(ack), "Open", 5);
        WinDdePostMsg(HWNDFROMMP(mp1), hwnd, WM_DDE_ACK, ack, DDEPM_RETRY);
      }
      if (dde) DosFreeMem(dde);
      return 0;
    }
    case WM_DDE_TERMINATE:
      WinDdePostMsg(HWNDFROMMP(mp1), hwnd, WM_DDE_TERMINATE, nullptr, 0);
      sDone = true;
      return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 10;
  HAB hab = WinInitialize(0);
  if (!WinCreateMsgQueue(hab, 0)) return 13;
  WinRegisterClass(hab, "DdePeer", PeerProc, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "DdePeer", "peer", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                              nullptr, nullptr);
  if (!hwnd) return 11;
  // Opening the FIFO waits for the reader. The window must exist before the byte is written,
  // because the test starts the conversation as soon as it has read it.
  int fd = open(argv[1], O_WRONLY);
  if (fd < 0 || write(fd, "1", 1) != 1) return 12;
  close(fd);
  QMSG q;
  while (!sDone && WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
  WinDestroyWindow(hwnd);
  // No poke gives 20, one wrong poke 21, two pokes 22, all distinct from the start-up failures 10
  // to 13.
  return sPokes == 1 && sPokeRight ? 0 : 20 + sPokes;
}
