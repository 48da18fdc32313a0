/*
 * Runs the setup screen: it fills the option lists from the shared settings, applies changes while
 * the user chooses, and stores them on leaving. The dropdown handlers write straight to CommonLib
 * and MainSceneLib, and the database is written only in OkButtonProcess, which the OK button and
 * the back key share. Start must read the preferences before the lists and the view are built from
 * them. A change of language runs InitialData and InitialView again.
 */
#include "src/menus/SetupSceneProgram.h"

#include <array>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "src/common/BackgroundMusic.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/SceneObjects.h"
#include "src/data/Preferences.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"
#include "src/ui/LocalText.h"

namespace {

// One option list in the three languages, by index: the index is the stored value.
template <std::size_t N>
struct OptionTexts {
  std::array<const char*, N> english, simplified, traditional;

  // Code 0 is English, 1 simplified, and any other value traditional Chinese.
  std::vector<std::string> For(int languageCode) const {
    const auto& texts = languageCode == 0 ? english : languageCode == 1 ? simplified : traditional;
    return {texts.begin(), texts.end()};
  }
};

// The three rows must keep the same order, since the position is what gets stored: 2 is "Xmas" in
// English and the same choice in the other two. Reordering entries would change the meaning of
// settings already saved.
constexpr OptionTexts<4> kMusicTexts{
    {"None", "Brisk", "Xmas", "New Year"},
    {"没有", "轻快节奏", "圣诞快乐", "新年恭喜"},
    {"沒有", "輕快節奏", "聖誕快樂", "新年恭喜"},
};
// Index 6 is "D-Blue" here; this number goes to gBackgroundType as it is.
constexpr OptionTexts<10> kBackgroundTexts{
    {"Random", "Paper", "L-Blue", "L-Purple", "L-Green", "L-Yellow", "D-Blue", "D-Purple", "D-Green", "D-Yellow"},
    {"随机", "纸张", "蓝白渐层", "紫白渐层", "绿白渐层", "黄白渐层", "蓝黑渐层", "紫黑渐层", "绿黑渐层", "黄黑渐层"},
    {"隨機", "紙張", "藍白漸層", "紫白漸層", "綠白漸層", "黃白漸層", "藍黑漸層", "紫黑漸層", "綠黑漸層", "黃黑漸層"},
};
constexpr OptionTexts<3> kTopEffectTexts{
    {"Random", "Light", "Fireworks"},
    {"随机", "炫光特效", "烟火特效"},
    {"隨機", "炫光特效", "煙火特效"},
};
constexpr OptionTexts<2> kPicEffectTexts{
    {"Disable", "Enable"},
    {"关闭", "开启"},
    {"關閉", "開啟"},
};

using SceneObjects::NeedComponent;

void SetCaption(engine::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

// Replaces the options and selects the stored value without raising the list's event:
// the value is already the shared state's.
void Fill(engine::Dropdown* dropdown, std::vector<std::string> options, int value) {
  if (!dropdown) return;
  dropdown->options = std::move(options);
  dropdown->SetValue(value, false);
  // A change of language replaces the texts while the value stays the same, so the visible caption
  // is renewed explicitly.
  dropdown->RefreshCaption();
}

}  // namespace

// The order matters: the preferences supply the language and the values, InitialData picks the
// texts for that language, and InitialView puts them into the objects found before.
void SetupSceneProgram::Start() {
  Preferences::EnsureReadForDirectStart();
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  FindObjectsAndComponents();
  InitialData();
  InitialView();
}

// The back key saves like OK, but without the click sound and its delay.
void SetupSceneProgram::Update() {
  if (engine::Input::BackKeyDown()) OkButtonProcess(false);
}

void SetupSceneProgram::FindObjectsAndComponents() {
  gTitle = &NeedComponent<engine::Text>("Title");
  gSoundToggleLabel = &NeedComponent<engine::Text>("SoundToggleLabel");
  gBackgroundMusicTitle = &NeedComponent<engine::Text>("BackgroundMusicTitle");
  gBackgroundTitle = &NeedComponent<engine::Text>("BackgroundTitle");
  gTopEffectTitle = &NeedComponent<engine::Text>("TopEffectTitle");
  gLanguageTitle = &NeedComponent<engine::Text>("LanguageTitle");
  gPicEffectTitle = &NeedComponent<engine::Text>("PicEffectTitle");
  gMusicDropdown = &NeedComponent<engine::Dropdown>("BackgroundMusicDropdown");
  gBackgroundDropdown = &NeedComponent<engine::Dropdown>("BackgroundDropdown");
  gTopEffectDropdown = &NeedComponent<engine::Dropdown>("TopEffectDropdown");
  gLanguageDropdown = &NeedComponent<engine::Dropdown>("LanguageDropdown");
  gPicEffectDropdown = &NeedComponent<engine::Dropdown>("PicEffectDropdown");
  gSoundToggle = &NeedComponent<engine::Toggle>("SoundToggle");
  // A missing click sound only makes OK silent.
  engine::GameObject* click = engine::SceneManager::Current().Find("ButtonClickSound");
  gButtonClickAudio = click ? click->GetComponent<engine::AudioSource>() : nullptr;
}

// Picks the option texts for the current language and notes the current music type, so that
// choosing the same music again does not restart it.
void SetupSceneProgram::InitialData() {
  const int language = CommonLib::gIsChineseLanguage;
  gMusicTextList = kMusicTexts.For(language);
  gBackgroundTextList = kBackgroundTexts.For(language);
  gTopEffectTextList = kTopEffectTexts.For(language);
  gPicEffectTextList = kPicEffectTexts.For(language);
  gOldMusicType = CommonLib::gMusicType;
}

// Runs at the start and after each change of language, so it sets everything from the shared state
// and raises no events; an event from here could call the handlers again.
void SetupSceneProgram::InitialView() {
  SetCaption(gTitle, LocalText("Setup", "设 定", "設 定"));
  SetCaption(gSoundToggleLabel, LocalText("Sound", "音 效", "音 效"));
  SetCaption(gBackgroundMusicTitle, LocalText("Music", "音 乐", "音 樂"));
  SetCaption(gBackgroundTitle, LocalText("Bkgd", "背 景", "背 景"));
  SetCaption(gTopEffectTitle, LocalText("Score\nEffect", "最高分\n特效", "最高分\n特效"));
  SetCaption(gLanguageTitle, LocalText("Lang", "语 系", "語 系"));
  SetCaption(gPicEffectTitle, LocalText("Image\nEffect", "图特效", "圖特效"));

  if (gSoundToggle) gSoundToggle->SetIsOn(CommonLib::gSoundEnableFlag, false);

  Fill(gMusicDropdown, gMusicTextList, CommonLib::gMusicType);
  Fill(gBackgroundDropdown, gBackgroundTextList, CommonLib::gBackgroundType);
  Fill(gTopEffectDropdown, gTopEffectTextList, CommonLib::gTopScoreEffectType);
  Fill(gPicEffectDropdown, gPicEffectTextList, MainSceneLib::gPicEffectType);
  // The language names are the scene data's and stay as they are.
  if (gLanguageDropdown) {
    // Set without an event, because LanguageDropdownValueChanged calls InitialView and would
    // otherwise be entered again from here.
    gLanguageDropdown->SetValue(CommonLib::gIsChineseLanguage, false);
    gLanguageDropdown->RefreshCaption();
  }

  ApplyBackground();
}

// Called for the first display and for each new choice, so the setup screen itself previews the
// background. Without a camera nothing changes.
void SetupSceneProgram::ApplyBackground() {
  engine::GameObject* camera = engine::SceneManager::Current().Find("Main Camera");
  if (auto* component = camera ? camera->GetComponent<engine::Camera>() : nullptr)
    CommonLib::ChangeBackground(*component);
}

// Going from 1 to 3 starts type 3 and remembers it; an event that reports 3 again returns before
// the player is touched.
void SetupSceneProgram::MusicDropdownValueChanged(int pIndex) {
  CommonLib::gMusicType = pIndex;
  if (pIndex == gOldMusicType) return;
  BackgroundMusic::PlayType(pIndex);
  gOldMusicType = pIndex;
}

void SetupSceneProgram::BackgroundDropdownValueChanged(int pIndex) {
  CommonLib::gBackgroundType = pIndex;
  ApplyBackground();
}

// Only noted here; the value reaches the database through OkButtonProcess.
void SetupSceneProgram::TopEffectDropdownValueChanged(int pIndex) { CommonLib::gTopScoreEffectType = pIndex; }

void SetupSceneProgram::PicEffectDropdownValueChanged(int pIndex) { MainSceneLib::gPicEffectType = pIndex; }

// The language has to be set first, because both calls read it: one to choose the option texts,
// the other for the captions.
void SetupSceneProgram::LanguageDropdownValueChanged(int pIndex) {
  CommonLib::gIsChineseLanguage = pIndex;
  InitialData();
  InitialView();
}

void SetupSceneProgram::OkButtonProcess(bool pPlaySoundFlag) {
  // The switch is read here, ahead of the write, so that its present state is what gets stored.
  if (gSoundToggle) CommonLib::gSoundEnableFlag = gSoundToggle->IsOn();
  {
    SQLiteHelper db;
    // Both preference tables or neither.
    db::Transaction transaction(db);
    // The call writes the whole set of preferences, so values this screen has no control for, such
    // as the autostart years and gChooseWordRectType, are passed along from the shared state.
    db.WriteDbPreferenceAll(CommonLib::gIsChineseLanguage, CommonLib::gSoundEnableFlag ? 1 : 0, CommonLib::gMusicType,
                            CommonLib::gBackgroundType, CommonLib::gTopScoreEffectType, CommonLib::gSnowAutostartYear,
                            CommonLib::gChNewYearAutostartYear, MainSceneLib::gPicEffectType,
                            MainSceneLib::gChooseWordRectType);
    transaction.Commit();
    db.CloseDatabase();
  }
  // The database is closed by now, before the scene changes. With a sound the load waits 0.2
  // seconds so that the click can be heard; otherwise it happens at once.
  if (pPlaySoundFlag) {
    CommonLib::PlaySoundEffect(gButtonClickAudio);
    CommonLib::LoadSceneAsync(*this, "HomeScene", 0.2f);
  } else {
    engine::SceneManager::LoadScene("HomeScene");
  }
}

void SetupSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gTargetFrameRate", gTargetFrameRate);
  out.Field("gOldMusicType", gOldMusicType);
  out.Field("gMusicTextList", gMusicTextList);
  out.Field("gBackgroundTextList", gBackgroundTextList);
  out.Field("gTopEffectTextList", gTopEffectTextList);
  out.Field("gPicEffectTextList", gPicEffectTextList);
}
