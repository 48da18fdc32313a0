#pragma once
// The helpers the scene builders use: the engine's UI building helpers, and sound objects.
// Canvas units (1920 high), y up.

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiBuild.h"

namespace SceneBuilding {

using engine::UiBuild::AddCanvas;
using engine::UiBuild::AddFromTop;
using engine::UiBuild::AddIconButton;
using engine::UiBuild::AddImage;
using engine::UiBuild::AddLabel;
using engine::UiBuild::AddPanel;
using engine::UiBuild::AddScrollGrid;
using engine::UiBuild::AddStretched;
using engine::UiBuild::AddUi;
using engine::UiBuild::Place;
using engine::UiBuild::PlaceFromTop;
using engine::UiBuild::Stretch;

// A scene title: the ribbon "TitleRibbon" (a plain vermilion bar while its picture is
// missing) placed like PlaceFromTop, with the white label "Title" on it.
engine::Text& AddTitleRibbon(engine::GameObject& parent, float x, float top, engine::Vec2 size);

// A child of `root` playing `clip` as a sound effect.
engine::AudioSource& AddSound(engine::GameObject& root, const std::string& name, std::string_view clip);

}  // namespace SceneBuilding
