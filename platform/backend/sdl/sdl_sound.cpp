// Alarm tones on SDL audio: a short sine tone per style, made as PCM and queued on an audio
// device opened at the first alarm. Without a device the alarms stay silent.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "backend/sdl/sdl_sound.h"
#include "pm/win.h"

namespace pm {
namespace {

constexpr int kRate = 22050;

struct Tone {
  double hz;
  int ms;
};

// Note: one high beep; warning: a middle one, longer; error: two falling ones.
std::vector<Tone> TonesOf(ULONG style) {
  switch (style) {
    case WA_WARNING: return {{660, 180}};
    case WA_ERROR: return {{440, 120}, {0, 40}, {330, 220}};
    default: return {{880, 110}};
  }
}

std::vector<int16_t> MakePcm(ULONG style) {
  std::vector<int16_t> pcm;
  for (const Tone& t : TonesOf(style)) {
    int n = kRate * t.ms / 1000;
    int fade = kRate * 8 / 1000;  // 8 ms ramps: no clicks at the edges
    for (int i = 0; i < n; ++i) {
      double env = std::min(1.0, std::min(i, n - 1 - i) / double(fade));
      double v = t.hz ? std::sin(2 * M_PI * t.hz * i / kRate) * env * 0.3 : 0.0;
      pcm.push_back(static_cast<int16_t>(v * 32767));
    }
  }
  return pcm;
}

std::mutex sLock;
bool sTried = false;
SDL_AudioDeviceID sDevice = 0;

}  // namespace

void SdlAlarm(ULONG style) {
  std::lock_guard<std::mutex> g(sLock);
  if (!sTried) {
    sTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      sDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (!sDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!sDevice) return;
  std::vector<int16_t> pcm = MakePcm(style);
  SDL_QueueAudio(sDevice, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(sDevice, 0);
}

}  // namespace pm
