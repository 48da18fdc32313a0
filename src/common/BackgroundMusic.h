#pragma once
// The background music player of the process: the home scene's "BackgroundMusic" object,
// kept across scene loads in CommonLib::gMusicObj. Every switch of the music goes through
// here, so which clip a music type plays, and that type 0 is silence, live in one place.

namespace engine {
class AudioSource;
}

namespace BackgroundMusic {

// The player's audio source; null until the home scene has found the player.
engine::AudioSource* Player();

// Loads the clip of music type pMusicType ("Music/" + its gMusicTypeString name) into the
// player and plays it from the start; type 0 stops the player. A stored type this build
// does not know plays the first piece rather than nothing. Without a player, nothing.
void PlayType(int pMusicType);

}  // namespace BackgroundMusic
