// The showcase's accelerator and the panel of its keys.
#include "showcase_keys.h"

#include "showcase.h"

namespace {

// Ties shortcut keys to commands on the showcase window and reports each command in a panel. The
// ids connect the parts: the constructor assigns keys to them, the panel looks up key names by
// them, and Select chooses the command from them. Ctrl+K carries a second accelerator, whose
// activation shows a waiting message and whose C arrives in the same Select handler. The
// accelerators and the panel are members of one object, which registers the outer accelerator when
// built and removes it when destroyed.
enum : USHORT { ID_SAVE = 1, ID_CUT = 2, ID_SEQUENCE = 3, ID_COPY = 4 };

struct Row {
  USHORT mnId;
  const char* mpWhat;
};
// ID_COPY has no row of its own: its key appears in the ID_SEQUENCE row, where Paint appends ",
// C". That text is fixed, so it must be changed together with the KEY_C entry in the constructor.
const Row kRows[] = {
    {ID_SAVE, "saves the window's settings"},
    {ID_CUT, "cuts the key shown on the keyboard"},
    {ID_SEQUENCE, "copies to the clipboard"},
};

}  // namespace

// Only a reference is kept, so the accelerator must outlive the panel. ShowcaseKeys ensures this
// by declaring maAccel before maPanel. The accelerator is still empty here; its key names are read
// in Paint.
KeysWindow::KeysWindow(const Accelerator& rAccel)
    : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE), mrAccel(rAccel) {
  SetText(String("Keys"));
}

void KeysWindow::ShowCommand(const String& rText) {
  maCommand = rText;
  Invalidate();
}

// Each key by its name, then what it does; the last command at the bottom.
void KeysWindow::Paint(const Rectangle&) {
  short nY = 8;
  short nLine = short(GetTextSize(String("Xg")).Height() + 4);
  for (const Row& r : kRows) {
    String aName = mrAccel.GetKeyCode(r.mnId).GetName();
    if (r.mnId == ID_SEQUENCE) aName += ", C";
    DrawText(Point(10, nY), aName);
    DrawText(Point(150, nY), String(r.mpWhat));
    nY = short(nY + nLine);
  }
  ChangePen(Pen(Color(COL_GRAY)));
  DrawLine(Point(10, short(nY + 2)), Point(short(GetOutputSizePixel().Width() - 10), short(nY + 2)));
  if (maCommand.Len()) DrawText(Point(10, short(nY + 8)), maCommand);
}

ShowcaseKeys::ShowcaseKeys(ShowcaseWindow& rWin) : mrWin(rWin), maPanel(maAccel) {
  maAccel.InsertItem(ID_SAVE, KeyCode(KEYFN_SAVE));
  maAccel.InsertItem(ID_CUT, KeyCode(KEYFN_CUT));
  maAccel.InsertItem(ID_SEQUENCE, KeyCode(KEY_K | KEY_CTRL));
  maSequence.InsertItem(ID_COPY, KeyCode(KEY_C));
  maAccel.ChangeAccel(ID_SEQUENCE, &maSequence);
  // The sequence's own keys are served by the outer accelerator's handlers (its chain).
  maAccel.PushSelectHdl(LINK(this, ShowcaseKeys, Select));
  maSequence.PushActivateHdl(LINK(this, ShowcaseKeys, Activate));
  // Registered last, once the items, the nested accelerator and both handlers are in place.
  GetpApp()->InsertAccel(&maAccel);
}

// The members are destroyed after this body, so the application lets go of maAccel while it still
// exists.
ShowcaseKeys::~ShowcaseKeys() { GetpApp()->RemoveAccel(&maAccel); }

long ShowcaseKeys::Activate(Accelerator*) {
  maPanel.ShowCommand(maAccel.GetKeyCode(ID_SEQUENCE).GetName() + String(": waiting for the next key"));
  return 1;
}

// For ID_COPY the current key is just the C, so the message puts the name of the Ctrl+K item in
// front of it. Ids without a case, ID_SEQUENCE among them, return 0.
long ShowcaseKeys::Select(Accelerator* pAccel) {
  String aKey = pAccel->GetCurKeyCode().GetName();
  switch (pAccel->GetCurItemId()) {
    case ID_SAVE:
      mrWin.SaveSettings();
      maPanel.ShowCommand(aKey + String(": settings saved"));
      break;
    case ID_CUT:
      mrWin.CutLastKey();
      maPanel.ShowCommand(aKey + String(": the key shown was cut"));
      break;
    case ID_COPY:
      mrWin.Copy();
      maPanel.ShowCommand(maAccel.GetKeyCode(ID_SEQUENCE).GetName() + String(", ") + aKey +
                          String(": copied to the clipboard"));
      break;
    default: return 0;
  }
  return 1;
}
