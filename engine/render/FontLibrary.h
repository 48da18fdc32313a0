#pragma once
// The text font (the CJK system font, which covers English, Simplified and Traditional
// Chinese) at every pixel size, bold and outline a label asks for. The font file is mapped
// once (megabytes, of which a screen needs a few glyphs); each size is its own TTF_Font,
// owned here. A missing font file is
// logged once; text then draws nothing and the game goes on.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/MappedFile.h"

namespace engine {

class FontLibrary {
 public:
  explicit FontLibrary(std::string fontPath = SQ_FONT_PATH);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool Available() const { return file_ && !file_->Empty(); }
  // Null when the font is not available. Sizes are clamped to 1..512 pixels.
  TTF_Font* Get(int pixelSize, bool bold, int outline = 0);

 private:
  struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  bool ttfReady_ = false;
  std::unique_ptr<MappedFile> file_;  // outlives every font below, which reads from it
  std::map<std::tuple<int, bool, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

}  // namespace engine
