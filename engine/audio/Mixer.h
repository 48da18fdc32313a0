#pragma once
// SDL2_mixer, loaded only when a real audio device is to be opened. A run without one
// (headless, scripted, the dummy driver) never loads the mixer or the codec libraries it
// pulls in (over a dozen), which would otherwise cost every start their loading. A window
// start loads it on a background thread while the window opens.
//
// The library stays loaded for the rest of the process, as the decoders it loads do.

#include <SDL_mixer.h>

namespace engine {

// The mixer's entry points this engine calls.
struct Mixer {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*AllocateChannels)(int count);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  Mix_Music* (*LoadMUS)(const char* file);
  void (*FreeChunk)(Mix_Chunk* chunk);
  void (*FreeMusic)(Mix_Music* music);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*PlayMusic)(Mix_Music* music, int loops);
  int (*Volume)(int channel, int volume);
  int (*VolumeMusic)(int volume);
  int (*HaltChannel)(int channel);
  int (*HaltMusic)();
  void (*Pause)(int channel);
  void (*Resume)(int channel);
  void (*PauseMusic)();
  void (*ResumeMusic)();
  int (*Playing)(int channel);
  int (*PlayingMusic)();
  Mix_Chunk* (*GetChunk)(int channel);
};

// Starts loading the mixer on a background thread; the first LoadedMixer waits for it.
void PreloadMixer();

// The mixer, loaded now unless a preload already did; null when it cannot be loaded (the
// reason is logged once, and playback is simulated).
const Mixer* LoadedMixer();

}  // namespace engine
