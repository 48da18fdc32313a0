#pragma once
// The collection book's controller, on "MainProgramObj" of "BookScene": one tile per
// catalog picture in a scrolling grid, built once when the scene starts from the pictures
// answered right so far (BookRecord). Collected tiles show their picture in full colour
// with the place's name; the others keep the template's dimmed colour and no name.
// Only the thumbnails in and near the view are loaded: one the list scrolls far from is let
// go (its tile keeps the name) and loaded again when it comes back, so the book never holds
// all 84 pictures at once.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class BookAlertDialogProgram;

class BookSceneProgram : public engine::Component {
  ENGINE_COMPONENT(BookSceneProgram)

 public:
  // Tiles are named this followed by their catalog row in three digits.
  static constexpr std::string_view kTilePrefix = "PictureGroup";

  void Start() override;
  void Update() override;

  // Leaves the book: at once without a sound (or with sounds off), else after the sound
  // and 0.2 s.
  void ReturnToPreviousScene(engine::AudioSource* pAudioSound);

  void InspectFields(engine::FieldWriter& out) const override;
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void FindObjectsAndComponents();
  void InitialData();
  void InitialView();
  void LoadThumbnailsNearView();

  struct Thumbnail {
    engine::ObjectHandle image;  // the tile's "Image"
    std::string name;            // its resource, loaded while near the view
  };

  int gTargetFrameRate = -1;
  engine::GameObject* gScrollViewContent = nullptr;
  engine::ObjectHandle gScrollView;
  std::vector<Thumbnail> gThumbnails;
  engine::GameObject* gPictureGroupOriginal = nullptr;
  BookAlertDialogProgram* gDialogProgram = nullptr;
  std::vector<std::string> gAllRightPictureList;
  engine::Color gFullColor = engine::Color::White();
};
