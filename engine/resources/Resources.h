#pragma once
// Resources by path: "MainScene/Outline004" loads MainScene/Outline004.png from the
// resource folders (an override folder first, then the built one); "Music/xmas" loads
// Music/xmas.wav (WAV only: simulated playback reads the length from its header). A loaded
// picture is shared while any handle holds it and released, with its textures, when the
// last one goes; loading it again then reads the file again. Sounds, few and small, stay
// cached for the process. A missing resource is logged once as a warning and yields an
// empty handle: an image with no sprite draws nothing, a sound with no clip plays nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteData;     // pixels and GPU texture, defined by the renderer
struct AudioClipData;  // decoded samples, defined by the audio system

// A shared handle to a loaded picture. Empty when the resource is missing.
class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string path, std::shared_ptr<SpriteData> data) : path_(std::move(path)), data_(std::move(data)) {}
  const std::string& Path() const { return path_; }
  bool Empty() const { return !data_; }
  explicit operator bool() const { return !Empty(); }
  int Width() const;   // pixels
  int Height() const;  // pixels
  SpriteData* Data() const { return data_.get(); }
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

 private:
  std::string path_;
  std::shared_ptr<SpriteData> data_;
};

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string path, std::shared_ptr<AudioClipData> data) : path_(std::move(path)), data_(std::move(data)) {}
  const std::string& Path() const { return path_; }
  bool Empty() const { return !data_; }
  explicit operator bool() const { return !Empty(); }
  double LengthSeconds() const;
  AudioClipData* Data() const { return data_.get(); }

 private:
  std::string path_;
  std::shared_ptr<AudioClipData> data_;
};

namespace Resources {
Sprite LoadSprite(std::string_view path);
// A picture wanted later, not now (the one a game will likely show next): as LoadSprite,
// but its decode pauses between slices of rows, so that it never holds a core for long;
// the first call that needs the pixels has the rest decoded without pauses.
Sprite LoadSpriteAhead(std::string_view path);
AudioClip LoadAudio(std::string_view path);
// Reads a file out of the resource folder (the "application package"); false if missing.
bool ReadFile(std::string_view relativePath, std::vector<unsigned char>& out);
// Absolute path of a resource file, or empty when no resource folder has it.
std::string Locate(std::string_view relativePath);
// Folders searched, first match wins.
void SetSearchPath(std::vector<std::string> folders);
const std::vector<std::string>& SearchPath();
}  // namespace Resources

}  // namespace engine
