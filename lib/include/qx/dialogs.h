// Standard dialogs: message boxes.
//
//   1. Message boxes    MSGBOX_* styles, MSGRET_* answers; MessBox and the preset boxes
//                       InfoBox, WarningBox, ErrorBox, QueryBox
#pragma once
#include <qx/window.h>

// ==== 1. Message boxes ====

#define MSGBOX_OK ((USHORT)0x0010)
#define MSGBOX_OKCANCEL ((USHORT)0x0020)
#define MSGBOX_YESNO ((USHORT)0x0040)
#define MSGBOX_YESNOCANCEL ((USHORT)0x0080)
#define MSGBOX_RETRYCANCEL ((USHORT)0x0100)
#define MSGBOX_DEFOK ((USHORT)0x0200)
#define MSGBOX_DEFCANCEL ((USHORT)0x0400)
#define MSGBOX_DEFRETRY ((USHORT)0x0800)
#define MSGBOX_DEFYES ((USHORT)0x1000)
#define MSGBOX_DEFNO ((USHORT)0x2000)
#define MSGBOX_SYSMODAL ((USHORT)0x4000)

#define MSGRET_CANCEL 0
#define MSGRET_OK 1
#define MSGRET_YES 2
#define MSGRET_NO 3
#define MSGRET_RETRY 4

// A short message with fixed buttons, shown by the platform's message box; no window of its
// own. Without any button bit the box has an OK button.
class MessBox : public ModalDialog {
 public:
  MessBox(Window* pParent, USHORT nStyle, const String& rTitle, const String& rMessage);
  // The record: two style words, the help id (high, low), a system modal flag, 10 bytes,
  // then the title, the message and the help text.
  MessBox(Window* pParent, const ResId& rResId);
  ~MessBox() override;

  void SetMessText(const String& rText) { maMessText = rText; }
  String GetMessText() const { return maMessText; }
  // Buttons keep their platform texts.
  void SetButtonText(USHORT nButton, const String& rText);

  // Shows the box; MSGRET_* of the button pressed (MSGRET_CANCEL for a closed box).
  short Execute() override;

  // The platform message box style (MB_*).
  ULONG GetPMStyle() const { return mnPMStyle; }
  const String& GetTitle() const { return maTitle; }

 protected:
  // For the preset boxes: the application window's text becomes the title and the icon is
  // added to the platform style.
  void ImplPreset(ULONG nIcon);

 private:
  void ImplInitStyle(USHORT nStyle);
  BOOL ImplReadRes(USHORT& rStyle);

  String maTitle;
  String maMessText;
  ULONG mnPMStyle = 0;
  BOOL mbResOk = TRUE;  // FALSE: a broken record, no box is shown
};

class InfoBox : public MessBox {
 public:
  InfoBox(Window* pParent, const String& rMessage);
  InfoBox(Window* pParent, const ResId& rResId);
};

class WarningBox : public MessBox {
 public:
  WarningBox(Window* pParent, USHORT nStyle, const String& rMessage);
  WarningBox(Window* pParent, const ResId& rResId);
};

class ErrorBox : public MessBox {
 public:
  ErrorBox(Window* pParent, USHORT nStyle, const String& rMessage);
  ErrorBox(Window* pParent, const ResId& rResId);
};

class QueryBox : public MessBox {
 public:
  QueryBox(Window* pParent, USHORT nStyle, const String& rMessage);
  QueryBox(Window* pParent, const ResId& rResId);
};
