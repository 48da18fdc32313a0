#pragma once
// The post-processing stack of a camera: a profile of effect models applied to what the
// camera drew. Depth of field and colour grading are still: computed once per picture and
// setting, and kept when asked for again. Grain moves: it cycles through a few looks laid
// over the still result, a new one 30 times a second.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/postprocess/Blur.h"
#include "engine/render/postprocess/FilmGrain.h"
#include "engine/render/postprocess/PostProcessProfile.h"

namespace engine {

class PostProcessStack : public PostProcessEffect {
  ENGINE_COMPONENT(PostProcessStack)
 public:
  PostProcessProfile profile;

  // Switches off every model of the profile; settings stay as they are.
  void DisableAllModels();

  void Apply(RenderTarget& target, double time) override;
  bool Active() const override;
  bool Animated() const override;
  std::optional<std::uint64_t> LookAt(double time) const override;
  std::uint64_t Revision() const override;
  void InspectFields(FieldWriter& out) const override;

  // Blur radius (standard deviation in pixels) of the depth-of-field settings for a
  // picture `height` pixels high; 0 when sharp.
  static float BlurSigma(const DepthOfFieldSettings& settings, int height);

 private:
  bool StillModelsOn() const;
  std::uint64_t StillKey(const RenderTarget& target) const;

  std::vector<std::uint32_t> still_;  // the picture after the still models
  std::optional<std::uint64_t> stillKey_;
  std::optional<std::uint64_t> seenKey_;  // the still result last made, kept or not
  static constexpr int kGrainLooks = 8;  // at 30 a second: too many to see the loop
  static int GrainLook(double time);
  Blur blur_;
  FilmGrain grain_;
};

}  // namespace engine
