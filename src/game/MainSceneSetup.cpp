// Scene start, the choice of pictures, Restart, the back key and leaving the game.

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/common/SceneObjects.h"
#include "src/common/Utf8.h"
#include "src/data/PictureCatalog.h"
#include "src/data/Preferences.h"
#include "src/common/Counting.h"
#include "src/data/RunOnlyDatabase.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/StoredValue.h"
#include "src/data/Transaction.h"
#include "src/ui/StorageNotice.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneProgram.h"
#include "src/settings/BuildSettings.h"

namespace {

using SceneObjects::ComponentOf;
using SceneObjects::Need;


}  // namespace

// "AnswerWord" and "ChooseWord" are both 10 characters long, so one offset serves cells and tiles.
int IndexFromCloneName(const std::string& name) { return CloneIndex(name, 10); }

// The rows of gEffectTypeName list the same ten effects in the same order, one row per language.
// Restart takes the last effect's number from the length of row 0, so the rows must stay equally
// long.
MainSceneProgram::MainSceneProgram()
    : adsBannerUnitId(BuildSettings::gAdsBannerUnitId),
      adsRewardUnitId(BuildSettings::gAdsRewardUnitId),
      adsRewardUnitIdForPrompt(BuildSettings::gAdsRewardUnitIdForPrompt),
      gEffectTypeName{
          {"Normal", "Blue", "Yellow", "Noise", "Fuzzy", "Rain", "Wave", "Frozen", "Distortion", "Mix"},
          {"一般", "蓝色", "泛黄", "杂讯", "模糊", "雨滴", "水波", "冰霜", "扭曲", "混合"},
          {"一般", "藍色", "泛黃", "雜訊", "模糊", "雨滴", "水波", "冰霜", "扭曲", "混合"},
      } {}

// The reference points into the shared catalogue and is not a copy. A row outside it, a negative
// one included, makes at() throw.
const std::vector<std::string>& MainSceneProgram::Row(int row) const {
  return (*MainSceneLib::gPicList).at(static_cast<std::size_t>(row));
}

// The flag is raised first and lowered only after StartGame returns, so an exception anywhere in
// between leaves it set. Update then skips the layout and the prefetching but still serves the
// back key.
void MainSceneProgram::Start() {
  gStartFailed = true;
  try {
    StartGame();
  } catch (...) {
    // InitialData may already have started the clock's sequence, so input and sequences are
    // stopped before the error goes on to the caller.
    gTimeRunFlag = false;
    StopAllSequences();
    throw;
  }
  gStartFailed = false;
}

// The order matters: the objects are found first, InitialData fills the picture list and the
// counts, InitialView clones the cells and tiles, and Restart puts the first picture into them.
void MainSceneProgram::StartGame() {
  Preferences::EnsureReadForDirectStart();
  // A negative option means no choice here and leaves gPicEffectType as it was.
  if (MainSceneLib::gPicEffectTypeOption >= 0) MainSceneLib::gPicEffectType = MainSceneLib::gPicEffectTypeOption;
  CommonLib::RequestSceneFrameRate(gTargetFrameRate);
  FindObjectsAndComponents();
  InitialData();
  InitialView();
  // Recorded before the banner is created, so that a size changed by the banner differs from it
  // and the next Update refits the layout.
  gLayoutScreenWidth = engine::Screen::Width();
  gLayoutScreenHeight = engine::Screen::Height();
  Restart();
  if (!CommonLib::gPaymentApp && !CommonLib::gRemoveBannerAds) ShowAdmobBannerAds();
  if (!adsRewardUnitId.empty() || !adsRewardUnitIdForPrompt.empty()) InitAdmobRewardAds();
  // The dialog is tested first, so the notice is taken only when there is a dialog to show it in.
  if (gDialogProgram && RunOnlyDatabase::TakeNotice()) ShowStorageNotice(*gDialogProgram);
}

// Looks the scene's objects up once and keeps the pointers for the rest of the game. It must run
// before InitialData and InitialView, which use them.
void MainSceneProgram::FindObjectsAndComponents() {
  gTitleText = Need("TitleText").GetComponent<engine::Text>();
  // Without the clock gTimerText stays null, which ShowTimer allows for.
  if (gTimerStartFlag) gTimerText = Need("TimerText").GetComponent<engine::Text>();
  gPauseButton = &Need("GamePauseObj");
  if (!gShowPauseButtonFlag) gPauseButton->SetActive(false);
  gDialogProgram = Need("DialogProgramObj").GetComponent<MainAlertDialogProgram>();
  gTopicText = Need("TopicText").GetComponent<engine::Text>();
  gTopicRightText = Need("TopicRightText").GetComponent<engine::Text>();
  gTopicPicRenderer = Need("TopicPic").GetComponent<engine::SpriteRenderer>();
  gPicEffectTypeTextComp = Need("PicEffectTypeText").GetComponent<engine::Text>();
  gAnswerScrollViewContent = Need("AnswerScrollView").FindChild("Viewport/Content");
  gAnswerWordOriginal = &Need("AnswerWordOriginal");
  gChooseScrollViewContent = Need("ChooseScrollView").FindChild("Viewport/Content");
  gChooseWordOriginal = &Need("ChooseWordOriginal");
  gFunctionButtonClickAudio = ComponentOf<engine::AudioSource>("FunctionButtonSound");
  gAnswerRightAudio = ComponentOf<engine::AudioSource>("AnswerRightSound");
  gAnswerErrorAudio = ComponentOf<engine::AudioSource>("AnswerErrorSound");
  gReturnSoundAudio = ComponentOf<engine::AudioSource>("ReturnSound");
  gClockTickAudio = ComponentOf<engine::AudioSource>("ClockTickSound");
  gErrorImageObj = &Need("ErrorImage");
  gAllRightImageObj = &Need("AllRightImage");
  gSunLightImageObj = &Need("SunLightImage");
  FindEffectComponents();
  // Searched among inactive objects too, and null when the scene has none.
  gPauseCoverObj = engine::SceneManager::Current().FindIncludingInactive("PauseCover");
  // Checked here because InitialView hands both contents to Instantiate as parents.
  if (!gAnswerScrollViewContent || !gChooseScrollViewContent)
    throw std::runtime_error("MainScene001: a scroll view has no Viewport/Content");
}

// Prepares one whole game: the record, the clock, the list of pictures and the counts. Things that
// change per picture are left to Restart.
void MainSceneProgram::InitialData() {
  ReadRecord();
  gScore = 0;
  if (gTimerStartFlag) {
    // The clock's sequence starts below, but the clock stands until Restart has set up the first
    // picture and raises the flag.
    gTimeRunFlag = false;
    gTimer = gTimerInitialValue;
    gTimerWaitForSeconds = 1.0;
    StartSequence(SetTime(gTimerWaitForSeconds));
  }
  // Must come before GetTopicPicList, which reads gPicList.
  MainSceneLib::GetPictureDatas();
  gPicIndexList.clear();
  gAnswerErrorIndexList.clear();
  // Seeded anew for each game and before the first draw, so the order of pictures differs from
  // game to game.
  engine::Random::InitState(engine::NewGuidHash());
  GetTopicPicList();
  MainSceneLib::gCurrentLevelHasTopicNum = static_cast<int>(gPicIndexList.size());
  // Single precision and round-half-to-even, as the pass counts of the shipped levels
  // (14, 18, 11, 4, 7, 11, 40) are defined by it.
  float share = 0.8f * static_cast<float>(MainSceneLib::gCurrentLevelHasTopicNum);
  // Four fifths of the pictures must be answered, at most 40. 18 pictures give 14.4 and so 14; 60
  // give 48, which is cut to 40.
  int pass = static_cast<int>(std::nearbyint(share));
  MainSceneLib::gCurrentLevelPassTopicNum = pass > 40 ? 40 : pass;
  gTopicNum = 0;
  gAnswerRightNum = 0;
  gAgainTimes = 0;
  // Zero stands for no earlier area, so the first picture that has one sets the outlines in
  // PrepareAnswerCells.
  gPreviousOutlineRedNum = 0;
  gOutlineRedSprite = engine::Resources::LoadSprite(ResourceNames::kOutline004Red);
  gOutlineBlackSprite = engine::Resources::LoadSprite(ResourceNames::kOutline004);
  // These lists live outside the controller, so entries from an earlier game would otherwise show
  // up in this one.
  MainSceneLib::gErrorPicNameList.clear();
  MainSceneLib::gErrorPlayerAnswerList.clear();
  MainSceneLib::gErrorRightAnswerList.clear();
  MainSceneLib::gErrorInfoUrlList.clear();
}

// Only database errors are absorbed; any other exception goes up to Start and fails the scene.
void MainSceneProgram::ReadRecord() {
  // The game is played whatever the file allows: a record that cannot be read is a level
  // without history, not a scene that does not start.
  try {
    ReadStoredRecord();
  } catch (const db::Error& error) {
    engine::Log::Warning(std::string("quiz: the level's record cannot be read (") + error.what() +
                         "); playing it as a first game");
    // The best score may have been read before the error came, so it is set back here.
    CommonLib::gLevelBestScore = 0;
  }
}

// Reads the level's best score and play count, then stores the count with this game included. An
// error on the way leaves before the commit.
void MainSceneProgram::ReadStoredRecord() {
  SQLiteHelper db;
  db::Transaction transaction(db);  // the play count is read and written back as one
  const std::string condition = "game_level_id = " + std::to_string(CommonLib::gLevelId);
  // Stands when the level has no row yet, since the loop below then never runs.
  CommonLib::gLevelBestScore = 0;
  {
    // The braces end each reader's life before the next statement uses the database.
    db::DataReader reader = db.SelectFullData("levelRecord", condition);
    while (reader.Read()) CommonLib::gLevelBestScore = StoredInt(reader, "levelRecord", "level_best_score", 0, 0);
  }
  {
    db::DataReader reader = db.SelectFullData("gameTimesRecord", condition);
    while (reader.Read()) gLevelPlayTimes = StoredInt(reader, "gameTimesRecord", "game_play_times", 0, 0);
  }
  // This game counts from its start, not its end: a level without a row goes from 0 to 1.
  // TopicPosition relies on the count including the current game.
  gLevelPlayTimes = AddSaturating(gLevelPlayTimes, 1);
  db.WriteGamePlayTimesRecord(CommonLib::gLevelId, gLevelPlayTimes);
  transaction.Commit();
  db.CloseDatabase();
}

// Collects the rows of the level's pictures by the prefix of their file names: level 0 takes the
// names that start with "02_", and "ALL" takes the whole catalogue. A level outside the table,
// also a negative one, adds nothing.
void MainSceneProgram::GetTopicPicList() {
  const auto& grid = *MainSceneLib::gPicList;
  const std::size_t level = static_cast<std::size_t>(CommonLib::gLevelId);
  if (level >= gLevelMapTopicPrefix.size()) return;
  const std::string& prefix = gLevelMapTopicPrefix[level];
  for (std::size_t row = 0; row < grid.size(); ++row)
    if (prefix == "ALL" || grid[row][PictureCatalog::kFileNameColumn].rfind(prefix, 0) == 0) gPicIndexList.push_back(static_cast<int>(row));
}

// Draws a picture and removes it from the list, so none comes twice until the list is used up.
// After that the wrongly answered ones form the new list.
int MainSceneProgram::GetTopicIndex() {
  if (gPicIndexList.empty()) {
    gPicIndexList.insert(gPicIndexList.end(), gAnswerErrorIndexList.begin(), gAnswerErrorIndexList.end());
    gAnswerErrorIndexList.clear();
  }
  // Reached when both lists are empty, for instance at the start of a level that matched no
  // picture.
  if (gPicIndexList.empty()) throw std::logic_error("GetTopicIndex: no picture left to show");
  // The draw is made even when TopicPosition puts a fixed picture in its place, so the generator
  // advances by the same amount either way and NextRowGuess can follow it.
  int drawn = engine::Random::Range(0, static_cast<int>(gPicIndexList.size()));
  int position = TopicPosition(gPicIndexList, gTopicNum, drawn);
  int row = gPicIndexList[static_cast<std::size_t>(position)];
  gPicIndexList.erase(gPicIndexList.begin() + position);
  return row;
}

// The play count already includes the current game, so the limit of 2 covers a level's first two
// games. topicNum counts from 1.
int MainSceneProgram::TopicPosition(const std::vector<int>& candidates, int topicNum, int drawn) const {
  std::string_view wanted;
  if (gLevelPlayTimes <= 2) {
    if (CommonLib::gLevelId == 0) {
      static const char* kLevel0[] = {"02_北京故宮_001", "02_北京天壇_001", "02_北京鳥巢_001"};
      if (topicNum >= 1 && topicNum <= 3) wanted = kLevel0[topicNum - 1];
    } else if (CommonLib::gLevelId == 1) {
      static const char* kLevel1[] = {"03_杭州西湖_001", "03_黃山_001"};
      if (topicNum >= 1 && topicNum <= 2) wanted = kLevel1[topicNum - 1];
    }
  }
  // A fixed picture that is not among the candidates falls back to the random draw, as does a
  // topicNum past the end of the fixed list.
  if (!wanted.empty()) {
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (Row(candidates[i])[PictureCatalog::kFileNameColumn] == wanted) return static_cast<int>(i);
  }
  return drawn;
}

// Changes none of the lists, so it can be asked repeatedly while the current picture is still
// being played.
int MainSceneProgram::NextRowGuess(engine::XorShift128& random) const {
  // A right answer to the last picture ends the game, so there is nothing to show next.
  if (gAnswerRightNum + 1 >= MainSceneLib::gCurrentLevelHasTopicNum) return -1;
  // As GetTopicIndex: once the pictures are through, the wrongly answered ones come back.
  const std::vector<int>& candidates = gPicIndexList.empty() ? gAnswerErrorIndexList : gPicIndexList;
  if (candidates.empty()) return -1;
  int drawn = random.Range(0, static_cast<int>(candidates.size()));
  // Restart raises gTopicNum before it draws, hence the + 1 here.
  return candidates[static_cast<std::size_t>(TopicPosition(candidates, gTopicNum + 1, drawn))];
}

// The guess holds only if the draws come in the same order as in Restart: one for the picture,
// then those for its tiles. Keep the two in step when either changes.
std::string MainSceneProgram::ForeseeNextPicture(engine::XorShift128& random) {
  const int row = NextRowGuess(random);
  std::vector<std::string> tiles;
  if (row >= 0) {
    // The draws Restart takes after the picture's: the tiles, from the same generator.
    const auto& picture = Row(row);
    // Worked out from the lengths, because gAnswerWordCellInputFlag still describes the picture on
    // screen.
    const auto open = OpenCells(static_cast<int>(Utf8::Length(picture[PictureCatalog::kAreaColumn])),
                                static_cast<int>(Utf8::Length(picture[PictureCatalog::kNameColumn])));
    tiles = ChooseWords(row, open, [&](int min, int max) { return random.Range(min, max); });
  }
  // Only `upcoming` is set, so the shown text stays as it is. Without a next picture the list is
  // empty, which clears what an earlier guess left.
  for (std::size_t i = 0; i < gChooseWordWordObjTextComp.size(); ++i)
    if (auto* label = gChooseWordWordObjTextComp[i]) label->upcoming = i < tiles.size() ? tiles[i] : std::string();
  return row < 0 ? std::string() : ResourceNames::Picture(Row(row)[PictureCatalog::kFileNameColumn]);
}

void MainSceneProgram::ShowTitle() {
  if (gTitleText) gTitleText->text = std::to_string(gScore);
}

void MainSceneProgram::ShowTimer() {
  if (gTimerText) gTimerText->text = std::to_string(gTimer);
}

// Needs the counts from InitialData for the progress text. The cells and tiles are made once here;
// Restart refills them for each picture.
void MainSceneProgram::InitialView() {
  if (auto* camera = ComponentOf<engine::Camera>("Main Camera")) CommonLib::ChangeBackground(*camera);
  ShowTitle();
  SpaceChooseGrid();
  // Shows the pass mark and the total, for example "/ 14 / 18".
  gTopicText->text = "/ " + std::to_string(MainSceneLib::gCurrentLevelPassTopicNum) + " / " +
                     std::to_string(MainSceneLib::gCurrentLevelHasTopicNum);

  // Index i means the same cell in these four vectors, so they must keep equal lengths.
  gAnswerWordObj.assign(static_cast<std::size_t>(gAnswerWordMaxNum), nullptr);
  gAnswerWordObjImageComp.assign(gAnswerWordObj.size(), nullptr);
  gAnswerWordObjTextComp.assign(gAnswerWordObj.size(), nullptr);
  gAnswerWordCellInputFlag.assign(gAnswerWordObj.size(), false);
  for (std::size_t i = 0; i < gAnswerWordObj.size(); ++i) {
    engine::GameObject& cell = engine::Instantiate(*gAnswerWordOriginal, gAnswerScrollViewContent);
    cell.SetName(CloneName("AnswerWord", static_cast<int>(i)));
    gAnswerWordObj[i] = &cell;
    gAnswerWordObjImageComp[i] = cell.GetComponent<engine::Image>();
    engine::GameObject* text = cell.FindChild("Text");
    // A clone without a "Text" child gets a null entry, which the input code checks for.
    gAnswerWordObjTextComp[i] = text ? text->GetComponent<engine::Text>() : nullptr;
  }
  // The template goes out of sight once the cloning is done, so only the numbered clones remain in
  // the row.
  gAnswerWordOriginal->SetActive(false);

  gChooseWordWordObj.assign(static_cast<std::size_t>(gChooseWordNum), nullptr);
  gChooseWordWordObjImageComp.assign(gChooseWordWordObj.size(), nullptr);
  gChooseWordWordObjTextComp.assign(gChooseWordWordObj.size(), nullptr);
  // The frame is set on the template before the cloning, so one load serves all the tiles.
  if (auto* frame = gChooseWordOriginal->GetComponent<engine::Image>()) {
    const auto& names = MainSceneLib::gChooseWordRectTypeFileName;
    std::size_t style = static_cast<std::size_t>(MainSceneLib::gChooseWordRectType);
    // A style outside the table, a negative one included, falls back to the first frame.
    frame->sprite = engine::Resources::LoadSprite(ResourceNames::TileFrame(names.at(style < names.size() ? style : 0)));
  }
  for (std::size_t i = 0; i < gChooseWordWordObj.size(); ++i) {
    engine::GameObject& tile = engine::Instantiate(*gChooseWordOriginal, gChooseScrollViewContent);
    tile.SetName(CloneName("ChooseWord", static_cast<int>(i)));
    gChooseWordWordObj[i] = &tile;
    gChooseWordWordObjImageComp[i] = tile.GetComponent<engine::Image>();
    engine::GameObject* text = tile.FindChild("Text");
    gChooseWordWordObjTextComp[i] = text ? text->GetComponent<engine::Text>() : nullptr;
  }
  gChooseWordOriginal->SetActive(false);

  if (CommonLib::gIsBackgroundDeep) {
    if (gPicEffectTypeTextComp) gPicEffectTypeTextComp->color = engine::Color::White();
    // The progress pill goes dark with the theme, and its texts light.
    gTopicText->color = engine::Color::Hex(0xD8D8D8);
    gTopicRightText->color = engine::Color::Hex(0xF5B83D);
    if (auto* row = engine::SceneManager::Current().Find("ProgressRow"))
      if (auto* pill = row->GetComponent<engine::Image>()) pill->color = engine::Color::Hex(0x1E2A3A, 0.9f);
  }
  gErrorImageObj->SetActive(false);
  gAllRightImageObj->SetActive(false);
  gSunLightImageObj->SetActive(false);
  ApplyPictureViewport();
}

// The picture camera draws exactly into the picture's place in the layout, so the picture
// keeps its shape and its place on every screen shape.
void MainSceneProgram::ApplyPictureViewport() {
  const auto width = static_cast<float>(engine::Screen::Width());
  const auto height = static_cast<float>(engine::Screen::Height());
  auto* camera = ComponentOf<engine::Camera>("Camera for Post Process");
  engine::GameObject* frame = engine::SceneManager::Current().Find("PictureFrame");
  // Without a size there is nothing to divide by; the camera then keeps the viewport it has.
  if (width <= 0 || height <= 0 || !camera || !frame) return;
  const engine::Rect r = engine::Ui::ScreenRect(*frame);
  // The frame's y runs down from the top and the viewport's up from the bottom, in fractions of
  // the screen. At height 1000, a frame with y 100 and h 300 starts at 1 - 400 / 1000 = 0.6 and
  // reaches up to 0.9.
  camera->viewport = {r.x / width, 1 - (r.y + r.h) / height, r.w / width, r.h / height};
}

// Update calls this every frame, so an unchanged size returns at once. The grid and the viewport
// are both derived from the size and are refitted together.
void MainSceneProgram::FitLayoutToScreen() {
  const int width = engine::Screen::Width(), height = engine::Screen::Height();
  if (width == gLayoutScreenWidth && height == gLayoutScreenHeight) return;
  gLayoutScreenWidth = width;
  gLayoutScreenHeight = height;
  SpaceChooseGrid();
  ApplyPictureViewport();
}

// The tiles' grid spans the scene's width.
void MainSceneProgram::SpaceChooseGrid() {
  CommonLib::ScrollViewItemsAutoAdjust("ChooseScrollView", "SpaceWidth", true, 20, 20);
}

// Brings up the next picture of the running game; despite the name, the score, the right answers
// and the remaining pictures carry on.
void MainSceneProgram::Restart() {
  gPromptTimes = 0;
  // Raised before the draw, because TopicPosition expects 1 for the first picture.
  gTopicNum += 1;
  gPicTopicIndex = GetTopicIndex();
  const auto& row = Row(gPicTopicIndex);
  gAnswerWords = row[PictureCatalog::kAreaColumn] + row[PictureCatalog::kNameColumn];
  // Counted in characters, not bytes: "北京故宮" is 4 cells although it takes 12 bytes in UTF-8.
  // PrepareAnswerCells uses the count to decide which cells are active.
  gAnswerWordTopicNum = static_cast<int>(Utf8::Length(gAnswerWords));
  if (gTopicPicRenderer) gTopicPicRenderer->sprite = engine::Resources::LoadSprite(ResourceNames::Picture(row[PictureCatalog::kFileNameColumn]));
  // Must precede the tiles: it decides which cells are open, and only characters of open cells are
  // sure of a tile.
  PrepareAnswerCells(row[PictureCatalog::kAreaColumn], row[PictureCatalog::kNameColumn]);
  gChooseWordList = GenerateChooseWordList();
  for (std::size_t i = 0; i < gChooseWordWordObj.size(); ++i) {
    // Tiles used up on the last picture are still hidden, so each one is shown again before it
    // gets its new character.
    ShowTile(static_cast<int>(i));
    if (gChooseWordWordObjTextComp[i]) gChooseWordWordObjTextComp[i]->text = i < gChooseWordList.size() ? gChooseWordList[i] : "";
  }
  // The number of the right answer now being played for, so it starts at 1.
  gTopicRightText->text = std::to_string(gAnswerRightNum + 1);

  // The last of the ten effects has number 9 and is kept for play beyond the pass mark.
  const int lastEffect = static_cast<int>(gEffectTypeName[0].size()) - 1;
  const int pass = MainSceneLib::gCurrentLevelPassTopicNum;
  if (gAnswerRightNum >= pass) {
    gEffectType = lastEffect;
  } else if (pass <= lastEffect) {
    // A short level steps through the effects from the first: with a pass mark of 4, the right
    // answers 0 to 3 give effects 0 to 3, and from 4 on it is 9.
    gEffectType = gAnswerRightNum;
  } else {
    // A longer level is counted back from its pass mark, so the effects rise just before it. With
    // a mark of 14, 5 right answers give 0 and 13 give 8; with fewer than 5 the value is below 0.
    gEffectType = lastEffect - pass + gAnswerRightNum;
  }
  Effect_Auto_Process(gEffectType, gPromptTimes);

  if (gTimerStartFlag) {
    // Starts the clock that InitialData held back, with the full time for each picture. The flag
    // also opens the input handlers.
    gTimeRunFlag = true;
    gTimer = gTimerInitialValue;
    ShowTimer();
  }
}

void MainSceneProgram::Update() {
  if (!gStartFailed) FitLayoutToScreen();
  // No further picture will be shown in these states, so the one held in advance is let go.
  if (gStartFailed || !gGameRunFlag || gGameOverFlag) {
    gNextPicture.Release();
  } else {
    gNextPicture.Update(engine::Time::Now(), [this](engine::XorShift128& random) { return ForeseeNextPicture(random); });
  }
  // Set every frame, so the renderer follows whatever the prefetch holds at the moment.
  if (gTopicPicRenderer) gTopicPicRenderer->upcoming = gNextPicture.HeldSprite();
  // The failed start is deliberately not tested here, so the back key still works then.
  if (!engine::Input::BackKeyDown() || gGameOverFlag) return;
  if (gDialogProgram && gDialogProgram->IsOpen()) {
    // With a dialog open, the back key answers it with No and the player stays in the scene.
    gDialogProgram->NoButtonProcess(nullptr);
  } else {
    ReturnToPreviousScene(nullptr);
  }
}

// With points on the board, leaving goes through the game-over view first; otherwise the scene
// changes straight away.
void MainSceneProgram::ReturnToPreviousScene(engine::AudioSource* pAudioSound) {
  // The game is ending already (the pass celebration runs): leaving again would replay it.
  if (gGameOverFlag) return;
  const auto& counts = CommonLib::gLevelCount;
  const std::size_t type = static_cast<std::size_t>(CommonLib::gLevelType);
  // A level type outside the table counts as having no levels.
  const int levelsOfType = type < counts.size() ? counts[type] : 0;
  // With at most one type and fewer than two levels there is nothing to choose, so the way back is
  // the home scene. Counts of {1} lead to HomeScene, {7} or {1, 1} to LevelScene.
  const char* wanted = counts.size() <= 1 && levelsOfType < 2 ? "HomeScene" : "LevelScene";
  // Points that a count-up has yet to add are included: a score of 0 with 10 still to come already
  // leads to the game-over view.
  if (gScoreMoreZeroReturnBoard && gScore + gScoreNotCounted > 0) {
    StartSequence(GameOverViewProcessAnimation(false));
    return;
  }
  // Only a sound that PlaySoundEffect reports as played takes the asynchronous load; the back key
  // passes null for no sound.
  if (CommonLib::PlaySoundEffect(pAudioSound)) {
    CommonLib::LoadSceneAsync(*this, wanted, 0.2f);
  } else {
    engine::SceneManager::LoadScene(wanted);
  }
}

// Reports the state without changing it. gScore appears as counted so far, without the points in
// gScoreNotCounted.
void MainSceneProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gGameRunFlag", gGameRunFlag);
  out.Field("gTimeRunFlag", gTimeRunFlag);
  out.Field("gLevelPlayTimes", gLevelPlayTimes);
  out.Field("gAgainTimes", gAgainTimes);
  out.Field("gPromptTimes", gPromptTimes);
  out.Field("gScore", gScore);
  out.Field("gTimer", gTimer);
  out.Field("gAnswerWords", gAnswerWords);
  out.Field("gAnswerWordTopicNum", gAnswerWordTopicNum);
  out.Field("gAnswerInputIndex", gAnswerInputIndex);
  out.Field("gAnswerWordCellInputFlag", gAnswerWordCellInputFlag);
  out.Field("gPreviousOutlineRedNum", gPreviousOutlineRedNum);
  out.Field("gChooseWordList", gChooseWordList);
  out.Field("gEffectType", gEffectType);
  out.Field("gTopicNum", gTopicNum);
  out.Field("gAnswerRightNum", gAnswerRightNum);
  out.Field("gPicTopicIndex", gPicTopicIndex);
  out.Field("gPicIndexList", gPicIndexList);
  out.Field("gAnswerErrorIndexList", gAnswerErrorIndexList);
  // Not a member of that name: the value is asked from the prefetch at the moment of inspection.
  out.Field("gNextPictureHeld", gNextPicture.Held());
  out.Field("gAdMobRewardType", gAdMobRewardType);
  out.Field("gAdMobRewardNum", gAdMobRewardNum);
  out.Field("gAdMobRewardedTimes", gAdMobRewardedTimes);
  out.Field("adsBannerUnitId", adsBannerUnitId);
  out.Field("adsRewardUnitId", adsRewardUnitId);
  out.Field("adsRewardUnitIdForPrompt", adsRewardUnitIdForPrompt);
  out.Field("gAgainMaxTimes", gAgainMaxTimes);
  out.Field("gAgainStarNum", gAgainStarNum);
  out.Field("gPromptMaxTimes", gPromptMaxTimes);
  out.Field("gPromptStarNum", gPromptStarNum);
  out.Field("gTimerInitialValue", gTimerInitialValue);
  out.Field("gChooseWordNum", gChooseWordNum);
  out.Field("gAnswerWordMaxNum", gAnswerWordMaxNum);
}
