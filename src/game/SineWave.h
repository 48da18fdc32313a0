#pragma once
// The picture camera's wave distortion: after the camera has rendered, the picture is drawn
// through a shader that moves it along a sine wave that travels with time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/postprocess/Material.h"

class SineWave : public engine::PostProcessEffect {
  ENGINE_COMPONENT(SineWave)
 public:
  std::shared_ptr<const engine::ImageShader> SineWaveShader;  // given by the scene data
  std::shared_ptr<engine::Material> mat;  // made from the shader when the component starts

  bool XAxis() const { return _XAxis; }
  void XAxis(bool value);
  float HorizontalOffset() const { return _HorizontalOffset; }
  void HorizontalOffset(float value);
  float VerticalOffset() const { return _VerticalOffset; }
  void VerticalOffset(float value);
  float Amplitude() const { return _Amplitude; }
  void Amplitude(float value);
  float Frequency() const { return _Frequency; }
  void Frequency(float value);

  void Start() override;
  void Apply(engine::RenderTarget& target, double time) override;
  bool Active() const override { return mat != nullptr; }
  void InspectFields(engine::FieldWriter& out) const override;

 private:
  bool _XAxis = false;
  float _HorizontalOffset = 0;
  float _VerticalOffset = 0;
  float _Amplitude = 0;
  float _Frequency = 0;
};

// The distortion: with "_XAxis" 0 each row moves sideways by
// _Amplitude * sin(_Frequency * v + phase) of the width plus _HorizontalOffset, where v
// (0 at the top, 1 at the bottom) is shifted by _VerticalOffset and the phase turns at
// 2 radians a second; with "_XAxis" 1 each column moves up and down the same way along u.
class SineWaveDistortion : public engine::ImageShader {
 public:
  std::string_view Name() const override { return "SineWave"; }
  void Run(engine::RenderTarget& target, const engine::Material& material, double time) const override;

 private:
  // The pixels of a line put aside while it moves; kept from run to run so that a frame
  // allocates nothing (pictures are drawn on one thread).
  mutable std::vector<std::uint32_t> line_;
};
