#pragma once
// A picture program with named number parameters, run over a camera's pixels: what an
// image effect draws the rendered picture through.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderTarget.h"

namespace engine {

class Material;

class ImageShader {
 public:
  virtual ~ImageShader() = default;
  virtual std::string_view Name() const = 0;
  // Rewrites the target's pixels.
  virtual void Run(RenderTarget& target, const Material& material, double time) const = 0;
};

class Material {
 public:
  explicit Material(std::shared_ptr<const ImageShader> shader) : shader_(std::move(shader)) {}
  const ImageShader* Shader() const { return shader_.get(); }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // `fallback` for a parameter never set. Looked up by view, so a shader reading its
  // parameters every frame makes no string.
  float GetFloat(std::string_view name, float fallback = 0) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  }
  // Draws the target through the shader; without one the picture is left as it is.
  void Blit(RenderTarget& target, double time) const {
    if (shader_) shader_->Run(target, *this, time);
  }

 private:
  std::shared_ptr<const ImageShader> shader_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
