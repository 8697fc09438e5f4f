// hello_app: the smallest application. A ticking timer posts user events to the application
// object, which counts them and ends the event loop after the fifth. Files named on the
// command line arrive as an "Open" application event.
#include <cstdio>
#include <qx.h>

class HelloApp : public Application {
 public:
  int Main() override {
    ChangeAppName("Hello");
    maTicker.ChangeTimeout(100);
    maTicker.ChangeTimeoutHdl(LINK(this, HelloApp, TickHdl));
    maTicker.Start();
    Execute();
    std::printf("%s: done after %d ticks\n", StringToHostText(GetAppName()).c_str(), mnTicks);
    return 0;
  }

  void UserEvent(ULONG nEvent, void* pData) override {
    if (nEvent != kTickEvent) return;
    mnTicks = *static_cast<int*>(pData);
    std::printf("tick %d\n", mnTicks);
    if (mnTicks < 5) return;
    maTicker.Stop();
    // Quit ends the loop by closing the application window; this program has no window yet,
    // so it posts the quit message to its queue itself.
    WinPostQueueMsg(GetQXData()->mhMQ, WM_QUIT, 0, 0);
  }

  void AppEvent(const ApplicationEvent& rEvent) override {
    // Strings hold code page 850; the terminal wants the host's UTF-8.
    std::printf("%s: %s\n", StringToHostText(rEvent.GetEvent()).c_str(),
                StringToHostText(rEvent.GetData()).c_str());
  }

 private:
  static constexpr ULONG kTickEvent = 1;

  long TickHdl(AutoTimer*) {
    ++mnCount;
    PostUserEvent(kTickEvent, &mnCount);
    return 0;
  }

  AutoTimer maTicker;
  int mnCount = 0;
  int mnTicks = 0;
};

int main(int argc, char** argv) { return QXMain<HelloApp>(argc, argv); }
