/*
 * Opens SDL_ttf fonts from one mapped font file and lends out pointers it keeps owning. Get holds
 * a font for each size, weight and outline until destruction, while Measuring changes a few slot
 * fonts in place. Both open through Open and give null while the file is unavailable.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct FontWarning {
  bool given = false;
};
// Once a run: every label would repeat it.
void WarnOnce(const std::string& message) {
  // One flag for all messages: the first warning silences later ones with other text too.
  bool& given = Context::Current().Get<FontWarning>().given;
  if (given) return;
  given = true;
  Log::Warning(message);
}
}  // namespace

FontLibrary::FontLibrary(std::string fontPath) {
  if (TTF_Init() < 0) {
    WarnOnce(std::string("text disabled, SDL_ttf: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
  file_ = std::make_unique<MappedFile>(fontPath);
  if (file_->Empty()) WarnOnce("text disabled, font file missing: " + fontPath);
}

FontLibrary::~FontLibrary() {
  // Fonts must close before TTF_Quit, and the members themselves are destroyed only after this
  // body.
  fonts_.clear();
  measuring_ = {};
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 64);
  // Keyed after clamping, so 600 and 512 pixels share one font.
  auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  FontPtr font = Open(pixelSize);
  if (!font) return nullptr;
  if (bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

TTF_Font* FontLibrary::Measuring(int slot, int pixelSize, bool bold) {
  if (!Available() || slot < 0 || static_cast<std::size_t>(slot) >= kMeasuringSlots) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  MeasuringFont& m = measuring_[static_cast<std::size_t>(slot)];
  if (!m.font) {
    m.font = Open(pixelSize);
    if (!m.font) return nullptr;
    m.size = pixelSize;
    m.bold = false;
  }
  if (m.size != pixelSize) {
    if (TTF_SetFontSize(m.font.get(), pixelSize) < 0) {
      // Closes the font that would not resize, so the slot opens afresh next time.
      m = {};
      return Get(pixelSize, bold);
    }
    m.size = pixelSize;
  }
  if (m.bold != bold) {
    TTF_SetFontStyle(m.font.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    m.bold = bold;
  }
  return m.font.get();
}

FontLibrary::FontPtr FontLibrary::Open(int pixelSize) {
  SDL_RWops* rw = SDL_RWFromConstMem(file_->Data(), static_cast<int>(file_->Size()));
  // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
  FontPtr font(rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr);
  if (!font) WarnOnce(std::string("cannot open font: ") + TTF_GetError());
  return font;
}

}  // namespace engine
