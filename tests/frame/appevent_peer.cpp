// frame_peer: the other program of the application event tests. It answers every event it
// receives with an "Echo" event to the program named in the data before the first ';',
// carrying "event:data", and ends after its first answer (or after half a minute).
#include <string>
#include <vector>

#include "frame/FrameImpl.h"

namespace {

struct PeerWindow {
  HWND mhWnd = 0;
};

HWND PeerWnd(WorkWindow* pWin) { return reinterpret_cast<PeerWindow*>(pWin)->mhWnd; }
const internal::AppWindowEntries kPeerAppWindow = {PeerWnd, PeerWnd, nullptr, nullptr};
const internal::Subsystem kPeerFrameWindows = {.mpName = "peer frame windows",
                                               .mpAppWindow = &kPeerAppWindow};

// The application window's procedure, as far as application events go.
MRESULT EXPENTRY PeerProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  MRESULT nResult;
  if (internal::HandleFrameMsg(hWnd, nMsg, mp1, mp2, nResult)) return nResult;
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

class PeerApp : public Application {
 public:
  int Main() override {
    ChangeAppName("frame_peer");
    internal::AddSubsystem(&kPeerFrameWindows);
    WinRegisterClass(GetQXData()->mhAB, "FramePeerWindow", PeerProc, 0, 0);
    maWindow.mhWnd = WinCreateWindow(HWND_DESKTOP, "FramePeerWindow", "", 0, 0, 0, 10, 10, 0,
                                     HWND_TOP, 1, nullptr, nullptr);
    if (!maWindow.mhWnd) return 2;
    GetQXData()->mpAppWin = reinterpret_cast<WorkWindow*>(&maWindow);
    maWatchdog.ChangeTimeout(30000);
    maWatchdog.ChangeTimeoutHdl(LINK(this, PeerApp, GiveUp));
    maWatchdog.Start();
    Execute();
    maWatchdog.Stop();
    GetQXData()->mpAppWin = nullptr;
    WinDestroyWindow(maWindow.mhWnd);
    return mbAnswered ? 0 : 3;
  }

  void AppEvent(const ApplicationEvent& rEvent) override {
    // Answered from the loop, once the conversation that brought it is over.
    maReplies.push_back({rEvent.GetData().GetToken(0, ';').GetStr(),
                         std::string(rEvent.GetEvent().GetStr()) + ":" + rEvent.GetData().GetStr()});
    PostUserEvent(1);
  }

  void UserEvent(ULONG, void*) override {
    for (const auto& rReply : maReplies)
      mbAnswered |= PostAppEvent(rReply.first.c_str(), "", "Echo", rReply.second.c_str());
    maReplies.clear();
    Quit();
  }

 private:
  long GiveUp(Timer*) {
    Quit();
    return 0;
  }

  PeerWindow maWindow;
  AutoTimer maWatchdog;
  std::vector<std::pair<std::string, std::string>> maReplies;
  BOOL mbAnswered = FALSE;
};

}  // namespace

int main(int argc, char** argv) { return QXMain<PeerApp>(argc, argv, FALSE); }
