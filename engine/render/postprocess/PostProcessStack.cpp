/*
 * Turns a profile's settings into changes on a camera's pixels. Apply first brings in the still
 * result, blur before grading, either copied from still_ or computed afresh, then lays grain over
 * it. StillKey decides whether the stored copy fits, so whatever changes the still picture must
 * enter that key. Active, Animated and LookAt test the same switches as Apply, and must change
 * with it.
 */
#include "engine/render/postprocess/PostProcessStack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Inspect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/postprocess/ColorGrading.h"
#include "engine/render/postprocess/Pixel.h"

namespace engine {

void PostProcessStack::DisableAllModels() {
  profile.ForEachModel([](const char*, auto& model) { model.SetEnabled(false); });
}

float PostProcessStack::BlurSigma(const DepthOfFieldSettings& s, int height) {
  if (s.focalLength <= 0 || s.aperture <= 0 || height <= 0) return 0;
  // Circle of confusion (mm) of the far scene with the lens focused at focusDistance
  // metres, on a sensor 24 mm high that the picture's height spans.
  float f = s.focalLength, distance = std::max(s.focusDistance * 1000, f + 1);
  // The max above keeps distance - f at 1 mm or more, so focusing inside the focal length cannot
  // divide by zero. With the default settings and a height of 1080: 2500 / (5.6 * 9950) is about
  // 0.045 mm, or 2.0 pixels, under the Medium limit of 27, giving a sigma of about 1.0.
  float coc = f * f / (s.aperture * (distance - f));
  float cocPixels = coc / 24 * height;
  static constexpr float kMaxFraction[] = {0.015f, 0.025f, 0.035f, 0.05f};  // of the height, by kernel size
  // The enum value is the index, so KernelSize and the table must keep the same order and length.
  float limit = kMaxFraction[static_cast<int>(s.kernelSize)] * height;
  return std::min(cocPixels, limit) * 0.5f;
}

bool PostProcessStack::StillModelsOn() const {
  return profile.colorGrading.Enabled() || (profile.depthOfField.Enabled() && profile.depthOfField.Settings().focalLength > 0);
}

bool PostProcessStack::Active() const {
  return StillModelsOn() || (profile.grain.Enabled() && profile.grain.Settings().intensity > 0);
}

bool PostProcessStack::Animated() const { return profile.grain.Enabled() && profile.grain.Settings().intensity > 0; }

std::uint64_t PostProcessStack::Revision() const {
  std::uint64_t h = 0;
  profile.ForEachModel(
      [&](const char*, const auto& model) { h = pixel::HashMix(h, model.Revision()); });
  return h;
}

std::uint64_t PostProcessStack::StillKey(const RenderTarget& target) const {
  std::uint64_t h = pixel::HashMix(target.SourceKey(), static_cast<std::uint64_t>(target.Width()) << 32 | target.Height());
  // The + 1 keeps an enabled model apart from a disabled one, which counts as 0. Writing settings
  // to a disabled model therefore leaves the kept picture valid.
  h = pixel::HashMix(h, profile.colorGrading.Enabled() ? profile.colorGrading.Revision() + 1 : 0);
  return pixel::HashMix(h, profile.depthOfField.Enabled() ? profile.depthOfField.Revision() + 1 : 0);
}

void PostProcessStack::Apply(RenderTarget& target, double time) {
  if (StillModelsOn()) {
    std::uint64_t key = StillKey(target);
    std::vector<std::uint32_t>& pixels = target.Pixels();
    if (stillKey_ == key) {
      std::copy(still_.begin(), still_.end(), pixels.begin());
    } else {
      if (profile.depthOfField.Enabled())
        blur_.Apply(pixels, target.Width(), target.Height(), BlurSigma(profile.depthOfField.Settings(), target.Height()));
      if (profile.colorGrading.Enabled())
        ColorGradingTable(profile.colorGrading.Settings()).Apply(pixels.data(), pixels.data(), pixels.size());
      // Kept from its second use on: a still picture the renderer keeps itself is asked
      // for once, and needs no copy here.
      if (seenKey_ == key) {
        // The first use of a key only records it in seenKey_, the second computes again and
        // copies, and the third is served from still_. still_ is filled before grain is added, so
        // grain never builds up in it.
        still_ = pixels;
        stillKey_ = key;
      }
      seenKey_ = key;
    }
  }
  if (!Animated()) return;
  // Grain writes every pixel: over the picture as drawn it need not be copied in first.
  const bool fromSource = target.LeftToSource();
  const std::uint32_t* in = fromSource ? target.Source().data() : target.Pixels().data();
  std::uint32_t* out = fromSource ? target.Overwrite().data() : target.Pixels().data();
  grain_.Apply(in, out, target.Width(), target.Height(), profile.grain.Settings(), static_cast<double>(GrainLook(time)) / 30);
}

int PostProcessStack::GrainLook(double time) {
  // Adding kGrainLooks before the second remainder keeps times below zero in range: -0.01 s floors
  // to -1 and gives look 7, as 0.5 s does with 15 % 8. The looks repeat every 8/30 of a second.
  return static_cast<int>((static_cast<std::int64_t>(std::floor(time * 30)) % kGrainLooks + kGrainLooks) % kGrainLooks);
}

std::optional<std::uint64_t> PostProcessStack::LookAt(double time) const {
  return Animated() ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(GrainLook(time))) : std::nullopt;
}

void PostProcessStack::InspectFields(FieldWriter& out) const {
  profile.ForEachModel([&](const char* name, const auto& model) { out.Field(name, model.Enabled()); });
  const auto& c = profile.colorGrading.Settings();
  out.Field("colorGrading.postExposure", c.postExposure);
  out.Field("colorGrading.temperature", c.temperature);
  const auto& g = profile.grain.Settings();
  out.Field("grain.intensity", g.intensity);
  out.Field("grain.luminanceContribution", g.luminanceContribution);
  out.Field("depthOfField.focalLength", profile.depthOfField.Settings().focalLength);
}

}  // namespace engine
