#pragma once
// The text font (the CJK system font, which covers English, Simplified and Traditional
// Chinese) at every pixel size, bold and outline a label asks for. The font file is mapped
// once (megabytes, of which a screen needs a few glyphs); each size is its own TTF_Font,
// owned here. A missing font file is
// logged once; text then draws nothing and the game goes on.

#include <SDL_ttf.h>

#include <array>
#include <cstddef>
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

  // A font for measuring only, kept in `slot` (0 to kMeasuringSlots - 1) and set to the
  // size and weight asked for: sizes tried once while fitting a text open no font of
  // their own. It measures as Get's font of that size and weight does; valid until the
  // slot is asked for again.
  static constexpr std::size_t kMeasuringSlots = 4;
  TTF_Font* Measuring(int slot, int pixelSize, bool bold);

 private:
  struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  bool ttfReady_ = false;
  std::unique_ptr<MappedFile> file_;  // outlives every font below, which reads from it
  using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
  struct MeasuringFont {
    FontPtr font;
    int size = 0;
    bool bold = false;
  };
  FontPtr Open(int pixelSize);
  std::map<std::tuple<int, bool, int>, FontPtr> fonts_;
  std::array<MeasuringFont, kMeasuringSlots> measuring_;
};

}  // namespace engine
