// Controls in a shown library window on the headless desktop, and a recorder of the
// controls' handler links.
#pragma once
#include <string>
#include <vector>

#include "controls/ControlsImpl.h"
#include "window_fixture.h"

namespace ctltest {

// Records every link call: the handler's name and the control it was called with.
class Recorder : public LinkHdl {
 public:
  struct Call {
    std::string mName;
    void* mpControl;
    short mnDelta = 0;
    ScrollType meType = SCROLL_NONE;
    short mnPos = 0;
  };
  long Click(Button* p) { return Note("click", p); }
  long Modify(Edit* p) { return Note("modify", p); }
  long Focus(Control* p) { return Note("focus", p); }
  long Lose(Control* p) { return Note("lose", p); }
  long Scroll(ScrollBar* p) { return NoteScroll("scroll", p); }
  long EndScroll(ScrollBar* p) { return NoteScroll("endscroll", p); }
  long Up(SpinField* p) { return Note("up", p); }
  long Down(SpinField* p) { return Note("down", p); }
  long First(SpinField* p) { return Note("first", p); }
  long Last(SpinField* p) { return Note("last", p); }
  // A spin field's four step handlers and its modify handler.
  void WatchSteps(SpinField& r) {
    r.ChangeUpHdl(LINK(this, Recorder, Up));
    r.ChangeDownHdl(LINK(this, Recorder, Down));
    r.ChangeFirstHdl(LINK(this, Recorder, First));
    r.ChangeLastHdl(LINK(this, Recorder, Last));
    r.ChangeModifyHdl(LINK(this, Recorder, Modify));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> a;
    for (const Call& c : maCalls) a.push_back(c.mName);
    return a;
  }
  std::vector<Call> maCalls;

 private:
  long Note(const char* pName, void* p) {
    maCalls.push_back({pName, p});
    return 0;
  }
  long NoteScroll(const char* pName, ScrollBar* p) {
    maCalls.push_back({pName, p, p->GetDelta(), p->GetType(), p->GetThumbPos()});
    return 0;
  }
};

class ControlTest : public wintest::WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The parent window, shown at (50, 50), 400 x 300.
  wintest::TestWindow* mpParent = nullptr;
  // Places a control and runs the queues.
  void Put(Window& rCtl, short nX, short nY, short nW, short nH);
  // Clicks the centre of a control.
  void Click(const Window& rCtl);
  void Key(USHORT nVKey, USHORT nChar = 0);
  // A window of a broken record: the one resource error raised, left hidden (and without
  // its text with bTextCleared), no record left open.
  void CheckRefused(Window& r, const char* pWhat, BOOL bTextCleared);
  Recorder maRec;
};

}  // namespace ctltest
