// The floor the game is measured against: a bare SDL2 program that initialises video and
// audio, opens a 9:16 window with a renderer (or, headless, a software renderer on a
// 1080x1920 surface), opens the CJK font, draws one line of Chinese and presents it.
//   floor [--headless]               prints "ready" after the first frame and exits
//   floor [--headless] --frames N    then draws N more frames, each read back whole, and
//                                    prints their CPU times (ms)
//   --size WxH                       the window's size (default: 9:16 fitted to the desktop)
// Every run ends with "peak_kb K", its peak resident size.

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
  bool headless = false;
  int frames = 0;
  int width = 0, height = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
  }
  if (SDL_Init(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  } else {
    SDL_Rect usable{0, 0, 1080, 1920};
    SDL_GetDisplayUsableBounds(0, &usable);
    if (width <= 0 || height <= 0) {
      height = usable.h * 9 / 10;
      width = height * 9 / 16;
    }
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer || TTF_Init() != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(SQ_FONT_PATH, 64);
  if (!font) {
    std::fprintf(stderr, "floor: %s\n", TTF_GetError());
    return 1;
  }
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, "中国名胜猜 · 中國名勝猜", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
  SDL_Rect where{40, 200, line->w, line->h};
  auto draw = [&] {
    SDL_SetRenderDrawColor(renderer, 30, 60, 120, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
  };
  draw();
  std::printf("ready\n");
  std::fflush(stdout);
  if (frames > 0) {
    std::string times;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < frames; ++i) {
      double start = bench::CpuMillis();
      draw();
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
      times += (i ? " " : "") + std::to_string(bench::CpuMillis() - start);
    }
    std::printf("frames %s\n", times.c_str());
  }
  std::printf("peak_kb %ld\n", bench::StatusKb(0, "VmHWM"));
  std::fflush(stdout);
  SDL_DestroyTexture(text);
  SDL_FreeSurface(line);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
