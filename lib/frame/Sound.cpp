// Sound: the system alarms.
#include "FrameImpl.h"

void Sound::Beep(SoundType eType) {
  ULONG nStyle = eType == SOUND_WARNING ? WA_WARNING : eType == SOUND_ERROR ? WA_ERROR : WA_NOTE;
  WinAlarm(HWND_DESKTOP, nStyle);
}
