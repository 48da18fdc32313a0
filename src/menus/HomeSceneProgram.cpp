// Scene start, the seasonal music, the icon labels, the switches, the touch objects and
// the back key of the home scene.

#include "src/menus/HomeSceneProgram.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "src/common/BackgroundMusic.h"
#include "src/common/CommonLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SceneObjects.h"
#include "src/data/Preferences.h"
#include "src/data/RunOnlyDatabase.h"
#include "src/menus/HomeAlertDialogProgram.h"
#include "src/menus/HomeSeasons.h"
#include "src/ui/LocalText.h"
#include "src/ui/StorageNotice.h"

namespace {

constexpr float kSceneChangeDelay = 0.2f;

engine::GameObject& Need(const std::string& name) { return SceneObjects::Need(name.c_str()); }

// Gives null when the object or its text component is missing, so callers must test the result.
engine::Text* LabelAt(const std::string& path) {
  engine::GameObject* object = engine::SceneManager::Current().Find(path);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

// An object that is null or has no image is passed over, which lets the switches call this without
// checks of their own.
void ShowSprite(engine::GameObject* object, std::string_view sprite) {
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->sprite = engine::Resources::LoadSprite(sprite);
}

engine::AudioSource* MusicSource() { return BackgroundMusic::Player(); }

}  // namespace

// The outer index is the language number and the inner one the title word, as InitialView reads
// them.
HomeSceneProgram::HomeSceneProgram()
    : gTitleWordPicName{
          {"title_word_zh1", "title_word_zh2", "title_word_zh3", "title_word_zh4", "title_word_zh5"},
          {"title_word_zh1", "title_word_zh2", "title_word_zh3", "title_word_zh4", "title_word_zh5"},
          {"title_word_zh1", "title_word_tw2", "title_word_zh3", "title_word_tw4", "title_word_zh5"},
      } {}

// The order matters: FindObjectsAndComponents picks the icon sprites from the preferences just
// read and settles which music player is kept, InitialData may then change the music type for a
// season, and InitialView writes the labels from the result.
void HomeSceneProgram::Start() {
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  // Reads the stored preferences once per process and, when none names a language, takes
  // the device's. A database that cannot be read now is retried at the next start; the
  // home screen works on the defaults meanwhile.
  Preferences::EnsureReadForDirectStart();
  FindObjectsAndComponents();
  InitialData();
  InitialView();
  // In the next frame: after every Start of this one (the dialog's own start closes it),
  // and after the start's records, written once this frame is shown (a folder that
  // refuses them starts the run-only copy).
  Invoke([this] {
    // The dialog is tested first, so the notice is not taken when there is nothing to show it.
    if (gDialogProgram && RunOnlyDatabase::TakeNotice()) ShowStorageNotice(*gDialogProgram);
  }, 0);
}

void HomeSceneProgram::FindObjectsAndComponents() {
  // Both limits are needed because the number is a tuning value while the array has five slots: 3
  // fills TitleWord1 to TitleWord3 and leaves two slots null, 7 still stops at TitleWord5. Later
  // loops therefore test each pointer.
  for (int i = 0; i < gTitleWordObjsNum && i < static_cast<int>(gTitleWordObj.size()); ++i)
    gTitleWordObj[static_cast<std::size_t>(i)] = &Need("TitleWord" + std::to_string(i + 1));
  gVoiceImage = &Need("VoiceImage");
  ShowSprite(gVoiceImage, CommonLib::gSoundEnableFlag ? ResourceNames::kBellOn : ResourceNames::kBellOff);
  gVoiceTextComp = LabelAt("VoiceImage/Text");
  gMusicImage = &Need("MusicImage");
  // A seasonal change in InitialData cannot make this icon wrong, since it only swaps one non-zero
  // type for another.
  ShowSprite(gMusicImage, CommonLib::gMusicType != 0 ? ResourceNames::kMusicOn : ResourceNames::kMusicOff);
  gMusicTextComp = LabelAt("MusicImage/Text");
  gDialogProgram = Need("DialogProgramObj").GetComponent<HomeAlertDialogProgram>();
  if (auto* click = engine::SceneManager::Current().Find("ButtonClickSound"))
    gButtonClickAudio = click->GetComponent<engine::AudioSource>();

  engine::GameObject* sceneMusic = engine::SceneManager::Current().FindIncludingInactive("BackgroundMusic");
  // On the first visit the scene must bring a player, or the start fails with an exception. It is
  // remembered in CommonLib and kept through scene changes, so later visits take the other branch.
  if (!CommonLib::gMusicObj) {
    if (!sceneMusic) throw std::runtime_error("HomeScene: scene object 'BackgroundMusic' is missing");
    CommonLib::gMusicObj = sceneMusic;
    engine::DontDestroyOnLoad(*sceneMusic);
  } else {
    // Every visit builds a player; the one kept from the first visit goes on playing.
    engine::Scene& scene = engine::SceneManager::Current();
    // The address test spares the kept player, which bears the same name as the new one.
    for (engine::GameObject* root : scene.Roots())
      if (root->Name() == "BackgroundMusic" && root != CommonLib::gMusicObj) engine::Destroy(*root);
  }
}

void HomeSceneProgram::InitialData() {
  // The seasonal check runs only while music is on, so a season never breaks a chosen silence. The
  // year is not used up either: if music is switched on later in the season, the next visit can
  // still change the piece.
  if (CommonLib::gMusicType != 0) {
    CheckXmasAndNewYear();
    engine::AudioSource* music = MusicSource();
    // A player still running from an earlier visit is left alone, so returning to this scene does
    // not restart the piece.
    if (music && !music->IsPlaying()) PlayMusic();
    gRePlayMusicType = CommonLib::gMusicType;
  } else {
    // With music off there is no type to go back to, so the switch will turn on type 1. This also
    // keeps gRePlayMusicType from being 0, which would leave MusicSwitchProcess unable to turn
    // music on.
    gRePlayMusicType = 1;
  }
}

// Each season takes effect once a year by storing the year it was applied. With 2023 stored, a
// visit on 5 December 2024 selects type 2 and stores 2024; on 6 December the test 2024 < 2024
// fails, so a type chosen in between stays.
void HomeSceneProgram::CheckXmasAndNewYear() {
  const engine::LocalDateTime now = engine::Device::Get().LocalNow();
  if (HomeSeasons::IsChristmasSeason(now.month, now.day) && CommonLib::gSnowAutostartYear < now.year) {
    CommonLib::gMusicType = 2;
    CommonLib::gSnowAutostartYear = now.year;
    Preferences::saveDbPreferenceBasicAfterFrameShown();
  }
  // Years outside the table have no New Year's day to compare with: only Christmas counts.
  if (CommonLib::gChNewYearAutostartYear < now.year && HomeSeasons::IsChineseNewYearSeason(now.year, now.month, now.day)) {
    CommonLib::gMusicType = 3;
    CommonLib::gChNewYearAutostartYear = now.year;
    Preferences::saveDbPreferenceBasicAfterFrameShown();
  }
}

void HomeSceneProgram::PlayMusic() { BackgroundMusic::PlayType(CommonLib::gMusicType); }

void HomeSceneProgram::InitialView() {
  if (auto* camera = engine::SceneManager::Current().Find("Main Camera"))
    if (auto* component = camera->GetComponent<engine::Camera>()) CommonLib::ChangeBackground(*component);
  SetHomeIconText();
  CommonLib::ScrollViewItemsAutoAdjust("Scroll View for Buttons", "ColumnCnt", true, 140, 20);
  const int language = CommonLib::gIsChineseLanguage;
  // Rows exist here for languages 0 and 1; with another number the words keep the sprites they
  // have in the scene.
  if (gIsDisplayTitleWordObjs && !gTitleWordPicName.empty() && (language == 0 || language == 1)) {
    const auto& row = gTitleWordPicName[static_cast<std::size_t>(language)];
    for (std::size_t i = 0; i < gTitleWordObj.size() && i < row.size(); ++i)
      if (gTitleWordObj[i])
        if (auto* renderer = gTitleWordObj[i]->GetComponent<engine::SpriteRenderer>())
          renderer->sprite = engine::Resources::LoadSprite(ResourceNames::Home(row[i]));
  }
  // All words are hidden first, so that ShowTitleWords can reveal them one after another. When the
  // words are turned off they simply stay hidden.
  for (engine::GameObject* word : gTitleWordObj)
    if (word) word->SetActive(false);
  if (gIsDisplayTitleWordObjs) StartSequence(ShowTitleWords());
  // Either reason is enough to hide the offer: the removal flag is set, or its star number is 0.
  if (CommonLib::gRemoveBannerAds || CommonLib::gRemoveBannerAdsStarNum == 0) HideRemoveAdsIcon();
}

// Runs across frames and waits before each slot, the null ones included: the first word appears
// after about 0.2 seconds and the fifth after about 1 second.
engine::Sequence HomeSceneProgram::ShowTitleWords() {
  for (engine::GameObject* word : gTitleWordObj) {
    co_await engine::WaitSeconds(0.2);
    if (word) word->SetActive(true);
  }
}

void HomeSceneProgram::SetIconLabel(const char* path, const std::string& text) {
  if (engine::Text* label = LabelAt(path)) label->text = text;
}

// The texts are chosen when this runs, so a change of language shows only after another call.
void HomeSceneProgram::SetHomeIconText() {
  SetMusicText();
  SetVoiceText();
  SetIconLabel("SetupImage/Text", LocalText("Setup", "设定", "設定"));
  SetIconLabel("RemoveAdsImage/Text", LocalText("Remove Ads", "移除\n横幅广告", "移除\n橫幅廣告"));
  SetIconLabel("AppOptionImage/Text", LocalText("App Option", "App 项目", "App 項目"));
  SetIconLabel("BookImage/Text", LocalText("Collection Book", "图片收集册", "圖片收集冊"));
}

void HomeSceneProgram::SetMusicText() {
  if (!gMusicTextComp) return;
  gMusicTextComp->text = CommonLib::gMusicType != 0 ? LocalText("Music: On", "音乐: 开", "音樂: 開")
                                                    : LocalText("Music: Off", "音乐: 关", "音樂: 關");
}

void HomeSceneProgram::SetVoiceText() {
  if (!gVoiceTextComp) return;
  gVoiceTextComp->text = CommonLib::gSoundEnableFlag ? LocalText("Sound: On", "音效: 开", "音效: 開")
                                                     : LocalText("Sound: Off", "音效: 关", "音效: 關");
}

// Type 0 means off, and gRePlayMusicType holds the type to return to: when type 3 was on at the
// start, one press gives 0 and the next gives 3 again. PlayMusic is called in both directions, so
// switching off also goes through BackgroundMusic::PlayType, with 0.
void HomeSceneProgram::MusicSwitchProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  CommonLib::gMusicType = CommonLib::gMusicType != 0 ? 0 : gRePlayMusicType;
  PlayMusic();
  ShowSprite(gMusicImage, CommonLib::gMusicType != 0 ? ResourceNames::kMusicOn : ResourceNames::kMusicOff);
  SetMusicText();
  Preferences::saveDbPreferenceBasic();
}

void HomeSceneProgram::VoiceSwitchProcess() {
  // The click is requested before the flag changes, thus under the old setting.
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  CommonLib::gSoundEnableFlag = !CommonLib::gSoundEnableFlag;
  ShowSprite(gVoiceImage, CommonLib::gSoundEnableFlag ? ResourceNames::kBellOn : ResourceNames::kBellOff);
  SetVoiceText();
  Preferences::saveDbPreferenceBasic();
}

void HomeSceneProgram::SetupProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  CommonLib::LoadSceneAsync(*this, "SetupScene", kSceneChangeDelay);
}

void HomeSceneProgram::BookProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  CommonLib::LoadSceneAsync(*this, "BookScene", kSceneChangeDelay);
}

// This dialog is opened through ShowOnGUI, whose state is gGuiDialogIsShow and not IsOpen;
// AnyDialogOpen has to ask for both.
void HomeSceneProgram::AppOptionProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  if (!gDialogProgram) return;
  gDialogProgram->ShowOnGUI(LocalText("App Option", "App 项目", "App 項目"), "", LocalText("Close", "关 闭", "關 閉"),
                            "AppOption", 0.8f, 0);
}

void HomeSceneProgram::RemoveBannerAdsProcess() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  ShowNoAdsInformation();
}

// Kept apart from AnyDialogOpen because the back key closes the two kinds of dialog by different
// calls.
bool HomeSceneProgram::PanelDialogOpen() const {
  return gDialogProgram && gDialogProgram->IsOpen();
}

bool HomeSceneProgram::AnyDialogOpen() const {
  return PanelDialogOpen() || (gDialogProgram && gDialogProgram->gGuiDialogIsShow);
}

void HomeSceneProgram::ObjectTouchProcess(engine::GameObject& pTouchObj, const engine::Sprite& pObjectTouchSprite,
                                          float pObjectTouchScale) {
  // The sprites lie outside the UI, so a dialog over them does not stop the touch itself.
  if (AnyDialogOpen()) return;
  auto* renderer = pTouchObj.GetComponent<engine::SpriteRenderer>();
  if (renderer && pObjectTouchSprite) renderer->sprite = pObjectTouchSprite;
  auto& scale = pTouchObj.GetTransform().localScale;
  // The factor is applied to the current scale, not set as a fixed size: an object at 2 with
  // factor 0.75 goes to 1.5. The release must therefore divide by the same factor.
  scale = {scale.x * pObjectTouchScale, scale.y * pObjectTouchScale};
  // Each press adds its own entry and each release removes one, so shrinking and growing stay
  // paired.
  gPressedObjects.emplace_back(&pTouchObj);
}

void HomeSceneProgram::ObjectReleaseProcess(engine::GameObject& pTouchObj, const engine::Sprite& pObjectNormalSprite,
                                            float pObjectTouchScale) {
  // Only a press that shrank the object is undone, so a touch that began while the dialog
  // was open cannot grow it.
  auto pressed = std::find_if(gPressedObjects.begin(), gPressedObjects.end(),
                              [&](const engine::ObjectHandle& h) { return h.Address() == &pTouchObj; });
  // Must be taken before the erase, which invalidates the iterator.
  const bool wasPressed = pressed != gPressedObjects.end();
  // The look is restored before the dialog test below, so an object pressed just before a dialog
  // opened still gets its size back, although its action is dropped.
  if (wasPressed) {
    gPressedObjects.erase(pressed);
    auto* renderer = pTouchObj.GetComponent<engine::SpriteRenderer>();
    if (renderer && pObjectNormalSprite) renderer->sprite = pObjectNormalSprite;
    auto& scale = pTouchObj.GetTransform().localScale;
    // Undoes the press, 1.5 / 0.75 giving 2 again; a factor of 0 is skipped because it cannot be
    // divided out.
    if (pObjectTouchScale != 0) scale = {scale.x / pObjectTouchScale, scale.y / pObjectTouchScale};
  }
  // A touch that began on a dialog button (the app options lie over the start object)
  // finishes there and not here as well.
  if (!wasPressed || AnyDialogOpen()) return;
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  // The other touch objects, such as the title words, end with the click sound; only this name
  // changes the scene.
  if (pTouchObj.Name() == "StartButton") CommonLib::LoadSceneAsync(*this, StartTargetScene(), kSceneChangeDelay);
}

// Several level types lead to the type choice. With a single type, a list is worth showing only
// from two levels on: a count of 30 gives "LevelScene", a count of 1 goes straight to
// "MainScene001". A type outside the counts, negative ones included since the cast makes them
// huge, is treated as 0 levels.
std::string HomeSceneProgram::StartTargetScene() {
  const auto& counts = CommonLib::gLevelCount;
  if (counts.size() > 1) return "LevelTypeScene";
  const auto type = static_cast<std::size_t>(CommonLib::gLevelType);
  const int levels = type < counts.size() ? counts[type] : 0;
  return levels < 2 ? "MainScene001" : "LevelScene";
}

// The key acts on one thing per press: an open panel dialog first, then the one from ShowOnGUI,
// and the game quits only when neither is open.
void HomeSceneProgram::Update() {
  if (!engine::Input::BackKeyDown()) return;
  if (PanelDialogOpen()) {
    gDialogProgram->NoButtonProcess(nullptr);
  } else if (gDialogProgram && gDialogProgram->gGuiDialogIsShow) {
    gDialogProgram->HideOnGUI();
  } else {
    engine::Device::Get().Quit();
  }
}

void HomeSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gIsDisplayTitleWordObjs", gIsDisplayTitleWordObjs);
  out.Field("gTitleWordObjsNum", gTitleWordObjsNum);
  out.Field("gTargetFrameRate", gTargetFrameRate);
  out.Field("gRePlayMusicType", gRePlayMusicType);
}
