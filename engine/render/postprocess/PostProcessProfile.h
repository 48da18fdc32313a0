#pragma once
// The effect models of a post-processing stack: each has an on/off switch and a settings
// record. Settings are read and written as a whole (Settings / SetSettings); every write
// bumps the model's revision, which is how the stack knows a still result is stale.
//
// Colour grading, depth of field and grain are drawn by PostProcessStack; the other
// models keep their switch and settings for the scene data but draw nothing yet.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Three per-channel numbers (red, green, blue).
struct ChannelValues {
  float r = 0, g = 0, b = 0;
};

struct AmbientOcclusionSettings {
  float intensity = 0;
  float radius = 0.3f;
  int sampleCount = 10;
  bool downsampling = true;
};

struct AntialiasingSettings {
  enum class Method { Fxaa, Taa } method = Method::Fxaa;
  float sharpen = 0.3f;
};

struct BloomSettings {
  float intensity = 0.5f;
  float threshold = 1.1f;
  float softKnee = 0.5f;
  float radius = 4;
};

struct ChromaticAberrationSettings {
  float intensity = 0.1f;
};

struct ColorGradingSettings {
  enum class Tonemapper { None, Neutral, Filmic } tonemapper = Tonemapper::None;
  float postExposure = 0;  // EV stops: colours are scaled by 2^postExposure
  float temperature = 0;   // white balance, -100 (blue) to 100 (yellow)
  float tint = 0;          // white balance, -100 (green) to 100 (magenta)
  float hueShift = 0;      // degrees, -180 to 180
  float saturation = 0;    // -100 grey, 0 as drawn, 100 doubled
  float contrast = 1;      // around mid grey; 1 as drawn
  // Channel mixer rows (output red, green, blue from input red, green, blue).
  ChannelValues mixerRed{1, 0, 0}, mixerGreen{0, 1, 0}, mixerBlue{0, 0, 1};
  // Colour wheels: lift, gamma and gain per channel, 1 leaves the picture as it is.
  ChannelValues lift{0, 0, 0}, gamma{1, 1, 1}, gain{1, 1, 1};
  bool curvesEnabled = false;  // the curves are kept by the profile, not drawn
};

struct DepthOfFieldSettings {
  float focusDistance = 10;  // world units in front of the lens
  float aperture = 5.6f;     // f-stop: a smaller number blurs more
  float focalLength = 50;    // millimetres; 0 keeps the picture sharp
  bool useCameraFov = false;
  enum class KernelSize { Small, Medium, Large, VeryLarge } kernelSize = KernelSize::Medium;
};

struct DitheringSettings {};

struct EyeAdaptationSettings {
  float lowPercent = 45, highPercent = 95;
  float minLuminance = -5, maxLuminance = 1;
  float speedUp = 2, speedDown = 1;
};

struct FogSettings {
  bool excludeSkybox = true;
};

struct GrainSettings {
  bool colored = true;
  float intensity = 0.5f;              // 0 none, 1 strong
  float size = 1;                      // grain size in pixels at 1080 wide, 0.3 to 3
  float luminanceContribution = 0.8f;  // 0: as much grain in bright areas, 1: none in white
};

struct MotionBlurSettings {
  float shutterAngle = 270;
  int sampleCount = 10;
  float frameBlending = 0;
};

struct ScreenSpaceReflectionSettings {
  float intensity = 1;
  float maxDistance = 100;
};

struct UserLutSettings {
  float contribution = 1;
};

struct VignetteSettings {
  Vec2 center{0.5f, 0.5f};
  float intensity = 0.45f;
  float smoothness = 0.2f;
  float roundness = 1;
  bool rounded = false;
};

// One model: its switch, its settings and the revision of both.
template <class SettingsT>
class PostProcessModel {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) {
    if (on != enabled_) ++revision_;
    enabled_ = on;
  }
  const SettingsT& Settings() const { return settings_; }
  void SetSettings(const SettingsT& settings) {
    settings_ = settings;
    ++revision_;
  }
  std::uint64_t Revision() const { return revision_; }

 private:
  bool enabled_ = false;
  SettingsT settings_;
  std::uint64_t revision_ = 0;
};

struct PostProcessProfile {
  PostProcessModel<AmbientOcclusionSettings> ambientOcclusion;
  PostProcessModel<AntialiasingSettings> antialiasing;
  PostProcessModel<BloomSettings> bloom;
  PostProcessModel<ChromaticAberrationSettings> chromaticAberration;
  PostProcessModel<ColorGradingSettings> colorGrading;
  PostProcessModel<DepthOfFieldSettings> depthOfField;
  PostProcessModel<DitheringSettings> dithering;
  PostProcessModel<EyeAdaptationSettings> eyeAdaptation;
  PostProcessModel<FogSettings> fog;
  PostProcessModel<GrainSettings> grain;
  PostProcessModel<MotionBlurSettings> motionBlur;
  PostProcessModel<ScreenSpaceReflectionSettings> screenSpaceReflection;
  PostProcessModel<UserLutSettings> userLut;
  PostProcessModel<VignetteSettings> vignette;

  // Calls fn(name, model) for each model in the profile's order.
  template <class Fn>
  void ForEachModel(Fn&& fn) {
    Each(*this, fn);
  }
  template <class Fn>
  void ForEachModel(Fn&& fn) const {
    Each(*this, fn);
  }

 private:
  template <class Self, class Fn>
  static void Each(Self& p, Fn& fn) {
    fn("ambientOcclusion", p.ambientOcclusion);
    fn("antialiasing", p.antialiasing);
    fn("bloom", p.bloom);
    fn("chromaticAberration", p.chromaticAberration);
    fn("colorGrading", p.colorGrading);
    fn("depthOfField", p.depthOfField);
    fn("dithering", p.dithering);
    fn("eyeAdaptation", p.eyeAdaptation);
    fn("fog", p.fog);
    fn("grain", p.grain);
    fn("motionBlur", p.motionBlur);
    fn("screenSpaceReflection", p.screenSpaceReflection);
    fn("userLut", p.userLut);
    fn("vignette", p.vignette);
  }
};

}  // namespace engine
