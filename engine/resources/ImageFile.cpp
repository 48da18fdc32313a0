#include "engine/resources/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/SdlHandles.h"

namespace engine {

std::optional<ImagePixels> LoadImageFile(const std::string& file, std::string* error) {
  SurfacePtr loaded(IMG_Load(file.c_str()));
  if (loaded) loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!loaded) {
    if (error) *error = "cannot read " + file + ": " + IMG_GetError();
    return std::nullopt;
  }
  ImagePixels image{loaded->w, loaded->h, std::vector<std::uint32_t>(static_cast<std::size_t>(loaded->w) * loaded->h)};
  for (int y = 0; y < loaded->h; ++y)
    std::memcpy(image.argb.data() + static_cast<std::size_t>(y) * loaded->w,
                static_cast<const Uint8*>(loaded->pixels) + y * loaded->pitch, static_cast<std::size_t>(loaded->w) * 4);
  return image;
}

bool SaveImageFile(const std::string& file, const ImagePixels& image, std::string* error) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.argb.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888));
  if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    if (error) *error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
