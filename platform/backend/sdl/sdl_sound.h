// Alarm tones of the SDL backend.
#pragma once
#include "pm/types.h"

namespace pm {
// Plays the tone of an alarm style (WA_*); opens the audio device on first use and stays
// silent when there is none.
void SdlAlarm(ULONG style);
}  // namespace pm
