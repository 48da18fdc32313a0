// The picture effects of the game scene: the effect label, and the strength of each effect
// by the prompts bought for the picture. Settings a call leaves alone (prompts outside 0
// to 2) keep the values of the last application.

#include <array>

#include "engine/core/Scene.h"
#include "engine/render/postprocess/DropEmitter.h"
#include "engine/render/postprocess/FrostController.h"
#include "engine/render/postprocess/PostProcessStack.h"
#include "engine/render/postprocess/RainDropController.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/game/MainSceneProgram.h"
#include "src/game/SineWave.h"

namespace {

// Strength by prompts bought, p = 0, 1, 2.
template <class T>
using ByPrompts = std::array<T, 3>;
constexpr ByPrompts<float> kPostExposure{2, 1, 0};
constexpr ByPrompts<float> kGrainIntensity{1, 0.5f, 0};
// Runs the opposite way to the intensity above, rising from 0 to 1 as prompts are bought.
constexpr ByPrompts<float> kGrainLuminanceContribution{0, 0.5f, 1};
constexpr ByPrompts<float> kFocalLength{160, 140, 0};
constexpr ByPrompts<float> kRainOpacity{1, 0.75f, 0.5f};
constexpr ByPrompts<int> kSimpleRainMax{20, 10, 5};
constexpr ByPrompts<int> kFlowRainMax{10, 5, 1};
constexpr ByPrompts<float> kBubbleOpacity{1, 0.8f, 0.6f};
constexpr ByPrompts<int> kBubbleMax{6, 4, 2};
constexpr ByPrompts<float> kFrostOpacity{1, 0.75f, 0.5f};
constexpr ByPrompts<float> kFrostDistortion{2, 1, 0.1f};
constexpr ByPrompts<float> kFrostBlur{0.005f, 0.003f, 0};
// With the frequencies below, the first prompt changes only the frequency, from 50 to 60, and the
// second only the amplitude, from 0.05 to 0.01.
constexpr ByPrompts<float> kWaveAmplitude{0.05f, 0.05f, 0.01f};
constexpr ByPrompts<float> kWaveFrequency{50, 60, 60};

constexpr float kColdTemperature = -30;
constexpr float kWarmTemperature = 50;

// Guards the array index: a negative count cast to size_t would land far outside the three
// entries.
bool InTable(int p) { return p >= 0 && p <= 2; }

template <class T>
void SetByPrompts(T& value, const ByPrompts<T>& table, int p) {
  if (InTable(p)) value = table[static_cast<std::size_t>(p)];
}

// Gives null when the controller, the child or its emitter is absent, so callers need a single
// test before setting a count.
engine::DropEmitter* EmitterOf(engine::Component* controller, const char* child) {
  engine::GameObject* object = controller ? controller->Owner().FindChild(child) : nullptr;
  return object ? object->GetComponent<engine::DropEmitter>() : nullptr;
}

template <class T>
T* EffectComponent(const char* name) {
  engine::GameObject* object = engine::SceneManager::Current().Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// Any of these may stay null when the scene lacks the object or component. The effect methods test
// their own pointer and then do nothing, so a missing effect does not stop the others.
void MainSceneProgram::FindEffectComponents() {
  gPostEffectStack = EffectComponent<engine::PostProcessStack>("Camera for Post Process");
  gSineWaveComp = EffectComponent<SineWave>("Camera for Post Process");
  gRain2Controller = EffectComponent<engine::RainDropController>("Rain2");
  gWaterSplashInController = EffectComponent<engine::RainDropController>("WaterSplashIn");
  gFrozenController = EffectComponent<engine::FrostController>("Frozen");
}

// Sets the label, switches everything off and then starts the one effect asked for. Call it again
// with a higher prompt count to weaken the effect on the same picture.
void MainSceneProgram::Effect_Auto_Process(int pEffectType, int pPromptTimes) {
  // Keeps the type within 0 to 9, as it indexes the name table below: -3 becomes 0 and 12 becomes
  // 9.
  int type = pEffectType < 0 ? 0 : (pEffectType > 9 ? 9 : pEffectType);
  // A setting of 0 overrides the picture's own type, so the label and the switch both take the
  // plain case.
  if (MainSceneLib::gPicEffectType == 0) type = 0;
  const int language = CommonLib::gIsChineseLanguage;
  // Any language value other than 0 and 1 uses the third row. The word added below is written the
  // same in simplified and traditional Chinese, so both rows can share it.
  const std::size_t rowIndex = language == 0 ? 0 : (language == 1 ? 1 : 2);
  std::string label = gEffectTypeName[rowIndex][static_cast<std::size_t>(type)];
  if (language != 0) label += "照片";
  if (gPicEffectTypeTextComp) gPicEffectTypeTextComp->text = label;

  // Must come before the switch, since the effect methods only turn things on and an earlier
  // picture's effect would otherwise remain.
  Effect_All_Disable();
  switch (type) {
    case 1: Effect_PostProcess_Color("blue", pPromptTimes); break;
    case 2: Effect_PostProcess_Color("yellow", pPromptTimes); break;
    case 3: Effect_PostProcess_Grain(pPromptTimes); break;
    case 4: Effect_PostProcess_Depth(pPromptTimes); break;
    case 5: Effect_RainDrop_Rain(pPromptTimes); break;
    case 6: Effect_RainDrop_WaterSplash(pPromptTimes); break;
    case 7: Effect_RainDrop_Frozen(pPromptTimes); break;
    case 8: Effect_SineWave_Wave(pPromptTimes); break;
    case 9: Effect_Mix(pPromptTimes); break;
    default: break;
  }
}

// Switches effects off without resetting their opacity, drop counts or settings, which is why the
// last values are still there for a prompt count outside the tables.
void MainSceneProgram::Effect_All_Disable() {
  if (gPostEffectStack) gPostEffectStack->DisableAllModels();
  for (engine::ScreenEffectController* c :
       std::initializer_list<engine::ScreenEffectController*>{gRain2Controller, gWaterSplashInController, gFrozenController})
    if (c && c->IsPlaying()) c->Stop();
  if (gSineWaveComp) gSineWaveComp->SetEnabled(false);
}

// Blue and yellow share the one colour grading model and differ only in temperature; a colour name
// other than these two keeps the temperature already set.
void MainSceneProgram::Effect_PostProcess_Color(const std::string& pColorType, int pPromptTimes) {
  if (!gPostEffectStack) return;
  auto& model = gPostEffectStack->profile.colorGrading;
  // Works on a copy and hands it back through SetSettings, so fields not named below keep their
  // values.
  engine::ColorGradingSettings settings = model.Settings();
  SetByPrompts(settings.postExposure, kPostExposure, pPromptTimes);
  if (pColorType == "blue") settings.temperature = kColdTemperature;
  if (pColorType == "yellow") settings.temperature = kWarmTemperature;
  settings.tint = 0;
  settings.hueShift = 0;
  settings.saturation = 0;
  settings.contrast = 1;
  model.SetSettings(settings);
  model.SetEnabled(true);
}

// One prompt gives intensity 0.5 and luminance contribution 0.5. After two the model stays
// enabled, but with intensity 0.
void MainSceneProgram::Effect_PostProcess_Grain(int pPromptTimes) {
  if (!gPostEffectStack) return;
  auto& model = gPostEffectStack->profile.grain;
  engine::GrainSettings settings = model.Settings();
  SetByPrompts(settings.intensity, kGrainIntensity, pPromptTimes);
  SetByPrompts(settings.luminanceContribution, kGrainLuminanceContribution, pPromptTimes);
  settings.size = 3;
  model.SetSettings(settings);
  model.SetEnabled(true);
}

void MainSceneProgram::Effect_PostProcess_Depth(int pPromptTimes) {
  if (!gPostEffectStack) return;
  auto& model = gPostEffectStack->profile.depthOfField;
  engine::DepthOfFieldSettings settings = model.Settings();
  // Only the focal length depends on the prompts, going 160, 140, 0; the focus distance and
  // aperture are fixed.
  SetByPrompts(settings.focalLength, kFocalLength, pPromptTimes);
  settings.focusDistance = 10;
  settings.aperture = 5.6f;
  model.SetSettings(settings);
  model.SetEnabled(true);
}

// One prompt gives opacity 0.75 with at most 10 simple and 5 flowing drops. An emitter that is not
// found is skipped and the rest still applies.
void MainSceneProgram::Effect_RainDrop_Rain(int pPromptTimes) {
  if (!gRain2Controller) return;
  if (InTable(pPromptTimes)) {
    const auto p = static_cast<std::size_t>(pPromptTimes);
    gRain2Controller->SetOpacity(kRainOpacity[p]);
    if (auto* simple = EmitterOf(gRain2Controller, "SimpleRain")) simple->maxCount = kSimpleRainMax[p];
    if (auto* flow = EmitterOf(gRain2Controller, "FlowRain")) flow->maxCount = kFlowRainMax[p];
  }
  // Outside the table check, so the rain starts for any prompt count, after the new values are in
  // place.
  gRain2Controller->Play();
}

void MainSceneProgram::Effect_RainDrop_WaterSplash(int pPromptTimes) {
  if (!gWaterSplashInController) return;
  if (InTable(pPromptTimes)) {
    const auto p = static_cast<std::size_t>(pPromptTimes);
    gWaterSplashInController->SetOpacity(kBubbleOpacity[p]);
    // The limit falls 6, 4, 2 with the prompts, alongside the opacity set on the controller.
    if (auto* bubble = EmitterOf(gWaterSplashInController, "Bubble")) bubble->maxCount = kBubbleMax[p];
  }
  gWaterSplashInController->Play();
}

void MainSceneProgram::Effect_RainDrop_Frozen(int pPromptTimes) {
  if (!gFrozenController) return;
  if (InTable(pPromptTimes)) {
    const auto p = static_cast<std::size_t>(pPromptTimes);
    gFrozenController->SetOpacity(kFrostOpacity[p]);
    // Opacity belongs to the controller, but distortion and blur sit on this child's fill
    // component; without it only the opacity changes.
    engine::GameObject* fillObject = gFrozenController->Owner().FindChild("Static Frozen Fill (FullScreen)");
    if (auto* fill = fillObject ? fillObject->GetComponent<engine::FrostFill>() : nullptr) {
      fill->distortion = kFrostDistortion[p];
      fill->blur = kFrostBlur[p];
    }
  }
  gFrozenController->Play();
}

void MainSceneProgram::Effect_SineWave_Wave(int pPromptTimes) {
  if (!gSineWaveComp) return;
  // Both offsets return to 0 on each call, even when the prompt count leaves amplitude and
  // frequency alone.
  gSineWaveComp->HorizontalOffset(0);
  gSineWaveComp->VerticalOffset(0);
  if (InTable(pPromptTimes)) {
    const auto p = static_cast<std::size_t>(pPromptTimes);
    gSineWaveComp->Amplitude(kWaveAmplitude[p]);
    gSineWaveComp->Frequency(kWaveFrequency[p]);
  }
  gSineWaveComp->SetEnabled(true);
}

// Layers four effects at the same prompt level. This works because none of them calls
// Effect_All_Disable; one that did would stop those started before it.
void MainSceneProgram::Effect_Mix(int pPromptTimes) {
  Effect_RainDrop_Rain(pPromptTimes);
  Effect_RainDrop_WaterSplash(pPromptTimes);
  Effect_RainDrop_Frozen(pPromptTimes);
  Effect_SineWave_Wave(pPromptTimes);
}
