// The pattern formatter: texts fitted to an edit mask, and the strict overwrite editing that
// skips the literal positions.
#include "controls/ControlsImpl.h"

namespace {

BOOL IsAscii(char c) { return (unsigned char)c < 0x80; }

// The first character of rText that position kind cKind takes when rebuilding (below 0x80
// for letters and digits), or STRING_NOTFOUND.
USHORT FirstFitting(const String& rText, char cKind) {
  for (USHORT i = 0; i < rText.Len(); ++i) {
    char c = rText[i];
    BOOL bFits = FALSE;
    switch (cKind) {
      case 'A':
      case 'a': bFits = IsAscii(c) && String::IsAlpha(c); break;
      case 'C':
      case 'c': bFits = IsAscii(c) && String::IsAlphaNumeric(c); break;
      case 'N': bFits = IsAscii(c) && String::IsNumeric(c); break;
      default: bFits = (unsigned char)c > 0x20; break;  // 'X', 'x'
    }
    if (bFits) return i;
  }
  return STRING_NOTFOUND;
}

// The literal string fitted to the mask's length: cut, or padded with blanks.
String FitLiterals(const String& rLiterals, const String& rMask) {
  String aFitted = rLiterals.Copy(0, rMask.Len());
  aFitted.Expand(rMask.Len(), ' ');
  return aFitted;
}

}  // namespace

PatFmt::PatFmt() = default;

PatFmt::PatFmt(const ResId&) : PatFmt() {
  internal::FieldResReader aReader(nullptr);
  ImplReadRes(aReader);
}

PatFmt::~PatFmt() = default;

void PatFmt::ReformatAll() { Reformat(); }

String PatFmt::ImplRebuild(const String& rText, const String& rMask, const String& rLiterals) {
  if (!rMask.Len()) return rText;
  String aResult = rLiterals;
  String aRest = rText;
  for (USHORT i = 0; i < rMask.Len() && aRest.Len(); ++i) {
    char cKind = rMask[i];
    switch (cKind) {
      case 'A':
      case 'a':
      case 'C':
      case 'c':
      case 'N':
      case 'X':
      case 'x': {
        USHORT nPos = FirstFitting(aRest, cKind);
        if (nPos == STRING_NOTFOUND) break;
        char c = aRest[nPos];
        aRest.Erase(nPos, 1);
        if (cKind == 'A' || cKind == 'C' || cKind == 'X') c = String::ToUpper(c);
        aResult[i] = c;
        break;
      }
      case 'L': {
        // The literal run from here: what an earlier rebuild wrote is taken out once.
        USHORT nRun = 0;
        while (i + nRun < rMask.Len() && rMask[USHORT(i + nRun)] == 'L') ++nRun;
        USHORT nPos = aRest.Search(rLiterals.Copy(i, nRun));
        if (nPos != STRING_NOTFOUND) aRest.Erase(nPos, nRun);
        break;
      }
      default: break;
    }
  }
  return aResult;
}

void PatFmt::SetMask(const String& rMask, const String& rLiterals) {
  maMask = rMask;
  maLiterals = FitLiterals(rLiterals, rMask);
  ReformatAll();
}

BOOL PatFmt::ChangeStrictFormat(BOOL bStrict) {
  BYTE bOld = std::exchange(mbStrict, BYTE(bStrict ? 1 : 0));
  ReformatAll();
  return bOld;
}

void PatFmt::SetString(const String& rStr) {
  maSavedString = rStr;
  if (mpEdit) mpEdit->Window::SetText(rStr);
}

String PatFmt::GetString() const { return mpEdit ? ImplRebuild(mpEdit->GetText()) : String(); }

BOOL PatFmt::IsStringModified() const { return GetString() != maSavedString; }

void PatFmt::Reformat() {
  if (mpEdit) mpEdit->Window::SetText(ImplRebuild(mpEdit->GetText()));
}

void PatFmt::ImplCursor(USHORT nPos) { mpEdit->ChangeSelection(Selection((short)nPos)); }

// Back from nPos over the literals; a leading literal is not entered unless bToStart (the
// cursor then goes to the text's start).
USHORT PatFmt::ImplBack(USHORT nPos, BOOL bToStart) {
  USHORT nLen = maMask.Len();
  if (!nPos) return 0;
  USHORT nNew;
  if (nPos >= nLen) {
    nNew = USHORT(nLen - 1);
  } else {
    nNew = USHORT(nPos - 1);
    while (nNew > 0 && maMask[nNew] == 'L') --nNew;
    if (!nNew && maMask[0] == 'L' && !bToStart) return nPos;
  }
  ImplCursor(nNew);
  return nNew;
}

// Forward from nPos over the literals; typing stays on the mask's last position, moving on
// may reach the end.
USHORT PatFmt::ImplForward(USHORT nPos, BOOL bTyping) {
  USHORT nLen = maMask.Len();
  USHORT nEnd = bTyping ? USHORT(nLen - 1) : nLen;
  USHORT nNew;
  if (nPos >= nEnd) {
    nNew = nEnd;
  } else {
    nNew = USHORT(nPos + 1);
    while (nNew < nLen && maMask[nNew] == 'L') ++nNew;
    if (nNew > nEnd) nNew = nEnd;
  }
  ImplCursor(nNew);
  return nNew;
}

BOOL PatFmt::ImplKeyInput(const KeyEvent& rKEvt) {
  const KeyCode& rCode = rKEvt.GetKeyCode();
  USHORT nLen = maMask.Len();
  if (!mpEdit || !mbStrict || !nLen || rCode.IsMod2()) return FALSE;
  USHORT nKey = rCode.GetCode();
  if (((nKey == KEY_LEFT || nKey == KEY_RIGHT) && (rCode.IsShift() || rCode.IsMod1())) ||
      nKey == KEY_HOME || nKey == KEY_END)
    return FALSE;
  Selection aSel = mpEdit->GetSelection();
  aSel.Justify();
  USHORT nPos = (USHORT)(aSel.Min() < 0 ? 0 : aSel.Min());
  if (nKey == KEY_LEFT) {
    ImplBack(nPos, TRUE);
    return TRUE;
  }
  if (nKey == KEY_RIGHT) {
    ImplForward(nPos, FALSE);
    return TRUE;
  }
  if ((nKey == KEY_BACKSPACE || nKey == KEY_DELETE) && !aSel.IsEmpty()) {
    String aText = mpEdit->GetText();
    aText.Replace(maLiterals.Copy(nPos, (USHORT)aSel.Len()), nPos);
    mpEdit->Window::SetText(aText);
    ImplCursor(nPos);
    return TRUE;
  }
  if (nKey == KEY_BACKSPACE) {
    // Not onto a leading literal: the first input position stays the first.
    USHORT nBack = ImplBack(nPos, FALSE);
    if (nBack != nPos) {
      String aText = mpEdit->GetText();
      if (nBack < aText.Len()) aText[nBack] = maLiterals[nBack];
      mpEdit->Window::SetText(aText);
      ImplCursor(nBack);
    }
    return TRUE;
  }
  if (nKey == KEY_DELETE) return TRUE;
  if (rCode.GetFunction() == KEYFN_PASTE) {
    mpEdit->Paste();
    mpEdit->Window::SetText(ImplRebuild(mpEdit->GetText()));
    ImplCursor(nLen);
    return TRUE;
  }
  char c = rKEvt.GetCharCode();
  if ((unsigned char)c < 0x20) return FALSE;
  if (nPos >= nLen) {
    nPos = ImplBack(nPos, FALSE);
  } else if (maMask[nPos] == 'L') {
    nPos = ImplForward(nPos, TRUE);
    if (maMask[nPos] == 'L') nPos = ImplBack(nPos, FALSE);
  }
  BOOL bTaken = FALSE;
  switch (maMask[nPos]) {
    case 'A':
    case 'C':
      if (Application* pApp = GetpApp())
        c = pApp->GetAppInternational().ToUpper(c, CHARSET_SYSTEM);
      bTaken = TRUE;
      break;
    case 'a':
    case 'c': bTaken = TRUE; break;
    case 'N': bTaken = IsAscii(c) && String::IsNumeric(c); break;
    case 'X':
      c = String::ToUpper(c);
      bTaken = TRUE;
      break;
    case 'x': bTaken = (unsigned char)c > 0x20; break;
    default: break;
  }
  if (!bTaken) return TRUE;
  String aText = mpEdit->GetText();
  USHORT nSelStart = (USHORT)(aSel.Min() < 0 ? 0 : aSel.Min());
  if (!aSel.IsEmpty()) aText.Replace(maLiterals.Copy(nSelStart, (USHORT)aSel.Len()), nSelStart);
  // A text shorter than the mask takes the literals up to the typed position.
  if (nPos >= aText.Len()) aText += maLiterals.Copy(aText.Len(), USHORT(nPos + 1 - aText.Len()));
  aText[nPos] = c;
  mpEdit->Window::SetText(aText);
  ImplForward(nPos, FALSE);
  return TRUE;
}

BOOL PatFmt::ImplReadRes(ImplFieldResReader& rReader) {
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if (nMask & 0x01) {
    USHORT nWord = 0;
    if (!rReader.Words(&nWord, 1)) return FALSE;
    mbStrict = (nWord & 0xFF) ? 1 : 0;
  }
  if ((nMask & 0x02) && !rReader.Text(maMask)) return FALSE;
  if ((nMask & 0x04) && !rReader.Text(maLiterals)) return FALSE;
  if (nMask & 0x06) maLiterals = FitLiterals(maLiterals, maMask);
  return TRUE;
}
