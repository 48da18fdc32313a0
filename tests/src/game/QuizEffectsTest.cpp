// Picture effects of the quiz scene: labels, the strength table, the switches, and rendered
// frames that show each effect doing what its name says, on the picture only.

#include <cmath>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/postprocess/DropEmitter.h"
#include "engine/render/postprocess/FrostController.h"
#include "engine/render/postprocess/PostProcessStack.h"
#include "engine/render/postprocess/RainDropController.h"
#include "engine/resources/ImageFile.h"
#include "src/game/SineWave.h"
#include "tests/src/game/QuizSceneFixture.h"

namespace {

// Screen pixels: left, top, width, height.
struct Box {
  int x, y, w, h;
};

// A rendered frame read back.
class Frame {
 public:
  // A load that fails leaves image_ empty. Loaded() is the one call that is valid then, because
  // At() and everything built on it read image_ without a check.
  explicit Frame(const std::string& file) : image_(engine::LoadImageFile(file)) {}
  bool Loaded() const { return image_.has_value(); }
  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) const {
    // Pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in the lowest eight;
    // higher bits are dropped. For example 0x1E90FF gives 30, 144, 255.
    std::uint32_t p = image_->At(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  // Sums over a rectangle: red, green, blue and the energy of horizontal differences.
  struct Sums {
    double r = 0, g = 0, b = 0, edges = 0, n = 0;
    // Averages over the three channels as well as the pixels, so the result is on the 0 to 255
    // scale whatever the size of the rectangle. An empty rectangle has n = 0 and gives no usable
    // mean.
    double Mean() const { return (r + g + b) / (3 * n); }
  };
  // The right and bottom bounds are exclusive and nothing is clipped here, so the caller has to
  // pass a rectangle that lies within the image.
  Sums Over(Box a) const {
    Sums s;
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) {
        Rgb p = At(x, y);
        s.r += p.r;
        s.g += p.g;
        s.b += p.b;
        s.n += 1;
        // The last column has no right neighbour inside the rectangle. Skipping it keeps pixels
        // beyond the border out of the edge energy.
        if (x + 1 < a.x + a.w) {
          Rgb q = At(x + 1, y);
          // The channel differences are added with their signs before squaring, so this measures
          // steps in brightness: +10 in all three channels gives 30 and adds 900, while +10 in red
          // with -10 in blue cancels to 0.
          double d = (q.r - p.r) + (q.g - p.g) + (q.b - p.b);
          s.edges += d * d;
        }
      }
    return s;
  }
  // Pixels of the rectangle that differ from the other frame's by more than `tolerance`.
  int Differing(const Frame& other, Box a, int tolerance = 8) const {
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) {
        Rgb p = At(x, y), q = other.At(x, y);
        // A pixel counts once, however many channels differ. The comparison is strict: with
        // tolerance 8 a difference of 8 still passes as equal and 9 counts, and tolerance 0
        // demands identical pixels.
        if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance) ++n;
      }
    return n;
  }

 private:
  std::optional<engine::ImagePixels> image_;
};

// Fixture for the effect tests. A test starts a game on a known picture, applies a type and a
// prompt count through Effect_Auto_Process, then either reads the settings back from the scene's
// components or compares frames taken with Shot().
class QuizEffects : public QuizScene {
 protected:
  // Pins the picture after the start, so that frames taken at different moments, or in a second
  // game within the same test, show the same content and differ by the effect alone.
  void StartWithEffects(int language = 0) {
    MainSceneLib::gPicEffectType = 1;
    StartGame({.level = 1, .language = language});
    ShowPicture("03_上海_001");
  }
  // Both values outlive the test object and would carry over into the next test. An option of -1
  // means no override, so gPicEffectType keeps what the test gave it.
  void TearDown() override {
    MainSceneLib::gPicEffectType = 0;
    MainSceneLib::gPicEffectTypeOption = -1;
    QuizScene::TearDown();
  }
  // The next frame as rendered.
  Frame Shot(const std::string& name) {
    // Settings changed since the last frame reach the screen through this step. It also moves
    // animated effects on by one frame, so Step(20) followed by a shot is 21 frames.
    Step(1);
    std::string file = harness_->Data().File(name + ".png");
    Run({{"cmd", "screenshot"}, {"file", file}});
    Frame frame(file);
    EXPECT_TRUE(frame.Loaded()) << file;
    return frame;
  }
  // Inactive objects are searched too, so a test can read a component while its object is switched
  // off. The object has to exist and carry a T.
  template <class T>
  T& On(const std::string& object) {
    auto* o = engine::SceneManager::Current().FindIncludingInactive(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->GetComponent<T>();
  }
  engine::PostProcessStack& Stack() { return On<engine::PostProcessStack>("Camera for Post Process"); }
  SineWave& Wave() { return On<SineWave>("Camera for Post Process"); }
  engine::RainDropController& Rain() { return On<engine::RainDropController>("Rain2"); }
  // Rain and bubbles are two instances of the same controller class; just the object name tells
  // them apart.
  engine::RainDropController& Bubbles() { return On<engine::RainDropController>("WaterSplashIn"); }
  engine::FrostController& Frost() { return On<engine::FrostController>("Frozen"); }
  engine::FrostFill& FrostFill() { return On<engine::FrostFill>("Static Frozen Fill (FullScreen)"); }
  engine::DropEmitter& Emitter(const std::string& name) { return On<engine::DropEmitter>(name); }
  std::string Label() { return Object("PicEffectTypeText")["text"]; }

  // What is switched on, as one line: the models of the profile, the controllers, the wave.
  std::string Applied() {
    // The order is fixed: profile models first, then rain, bubbles, frost and wave, each followed
    // by a space. Expected strings must keep that order and the trailing space.
    std::string on;
    Stack().profile.ForEachModel([&](const char* name, const auto& model) {
      if (model.Enabled()) on += std::string(name) + " ";
    });
    if (Rain().IsPlaying()) on += "rain ";
    if (Bubbles().IsPlaying()) on += "bubbles ";
    if (Frost().IsPlaying()) on += "frost ";
    if (Wave().Enabled()) on += "wave ";
    return on;
  }
  // The picture camera's viewport in screen pixels.
  Box Picture() {
    // The viewport is in fractions of the screen with y counted from the bottom, while Box counts
    // from the top, hence 1 - y - h. With y = 0.5 and h = 0.3 the top is 0.2 * 1920 = 384. The
    // factors hold for a 1080x1920 screen and no other.
    const auto& v = On<engine::Camera>("Camera for Post Process").viewport;
    return {static_cast<int>(std::lround(v.x * 1080)), static_cast<int>(std::lround((1 - v.y - v.h) * 1920)),
            static_cast<int>(std::lround(v.w * 1080)), static_cast<int>(std::lround(v.h * 1920))};
  }
  // Takes `by` pixels off each side, so by = 4 makes the box 8 narrower and 8 lower. The frame
  // comparisons use it to keep the picture's border out of the measurement.
  static Box Inset(Box r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }
};

// Types outside 0 to 9 are clamped: -3 behaves like 0 and 12 like 9.
TEST_F(QuizEffects, EachTypeSwitchesOnItsEffectsOnly) {
  StartWithEffects();
  struct Case {
    int type;
    std::string applied;
  } cases[] = {
      {0, ""},
      {1, "colorGrading "},
      {2, "colorGrading "},
      {3, "grain "},
      {4, "depthOfField "},
      {5, "rain "},
      {6, "bubbles "},  // "Wave" is the water bubbles
      {7, "frost "},
      {8, "wave "},     // "Distortion" is the wave
      {9, "rain bubbles frost wave "},
      {-3, ""},
      {12, "rain bubbles frost wave "},
  };
  for (const Case& c : cases) {
    Program().Effect_Auto_Process(9, 0);  // everything that type 9 has, to be switched off
    // No type in the table uses the vignette. Switching it on by hand shows that a call also
    // clears models which it would not have set itself.
    Stack().profile.vignette.SetEnabled(true);
    Program().Effect_Auto_Process(c.type, 0);
    EXPECT_EQ(Applied(), c.applied) << "type " << c.type;
  }
}

TEST_F(QuizEffects, LabelsNameTheTypeInEachLanguage) {
  struct Case {
    int language, type;
    std::string label;
  } cases[] = {
      {0, 0, "Normal"},     {0, 6, "Wave"},         {0, 8, "Distortion"}, {0, 9, "Mix"}, {0, -2, "Normal"},
      {1, 0, "一般照片"}, {1, 2, "泛黄照片"},   {1, 9, "混合照片"},
      {2, 1, "藍色照片"}, {2, 3, "雜訊照片"},   {2, 9, "混合照片"},   {2, 11, "混合照片"},
  };
  StartWithEffects();
  for (const Case& c : cases) {
    // The language changes in the middle of a game; the label picks it up with the next
    // Effect_Auto_Process call.
    CommonLib::gIsChineseLanguage = c.language;
    Program().Effect_Auto_Process(c.type, 0);
    EXPECT_EQ(Label(), c.label) << "language " << c.language << " type " << c.type;
  }
}

TEST_F(QuizEffects, EffectsOffInTheSettingsShowNormalAndApplyNothing) {
  StartWithEffects(1);
  MainSceneLib::gPicEffectType = 0;
  for (int type : {1, 5, 9}) {
    Program().Effect_Auto_Process(type, 0);
    EXPECT_EQ(Label(), "一般照片");
    EXPECT_EQ(Applied(), "") << "type " << type;
  }
  // A whole game with effects off: every picture, whatever the progress.
  Access::AnswerRightNum(Program()) = 30;
  Program().Restart();
  // The type is still chosen from the progress, 9 at 30 right answers. The setting holds back its
  // label and its effects, not the choice.
  EXPECT_EQ(Fields()["gEffectType"], 9);
  EXPECT_EQ(Label(), "一般照片");
  EXPECT_EQ(Applied(), "");
}

TEST_F(QuizEffects, TheEffectsOptionOverridesTheSettingForEveryGame) {
  for (int option : {1, 0}) {
    MainSceneLib::gPicEffectTypeOption = option;
    // The setting starts as the opposite of the option, so the value found after StartGame can
    // only have come from the override.
    MainSceneLib::gPicEffectType = 1 - option;
    StartGame({.level = 1, .language = 0});
    EXPECT_EQ(MainSceneLib::gPicEffectType, option);
    Program().Effect_Auto_Process(5, 0);
    EXPECT_EQ(Applied(), option ? "rain " : "");
  }
  MainSceneLib::gPicEffectTypeOption = -1;
}

// The row index is the number of prompts bought. Most values fall as prompts are bought, but grain
// luminance rises from 0 to 1, and the first prompt leaves the wave's amplitude at 0.05 and
// changes just its frequency, from 50 to 60.
TEST_F(QuizEffects, StrengthFollowsThePromptsBought) {
  struct Strength {
    float exposure, grainIntensity, grainLuminance, focalLength, rainOpacity;
    int simpleMax, flowMax;
    float bubbleOpacity;
    int bubbleMax;
    float frostOpacity, frostDistortion, frostBlur, waveAmplitude, waveFrequency;
  } const table[3] = {
      {2, 1, 0, 160, 1, 20, 10, 1, 6, 1, 2, 0.005f, 0.05f, 50},
      {1, 0.5f, 0.5f, 140, 0.75f, 10, 5, 0.8f, 4, 0.75f, 1, 0.003f, 0.05f, 60},
      {0, 0, 1, 0, 0.5f, 5, 1, 0.6f, 2, 0.5f, 0.1f, 0, 0.01f, 60},
  };
  StartWithEffects();
  for (int p = 0; p <= 2; ++p) {
    SCOPED_TRACE("prompts " + std::to_string(p));
    const Strength& t = table[p];
    Program().Effect_Auto_Process(1, p);
    auto grading = Stack().profile.colorGrading.Settings();
    EXPECT_FLOAT_EQ(grading.postExposure, t.exposure);
    EXPECT_FLOAT_EQ(grading.temperature, -30);
    EXPECT_FLOAT_EQ(grading.tint, 0);
    EXPECT_FLOAT_EQ(grading.hueShift, 0);
    EXPECT_FLOAT_EQ(grading.saturation, 0);
    EXPECT_FLOAT_EQ(grading.contrast, 1);
    // Types 1 and 2 write to the same colour grading model and are told apart by temperature, -30
    // against 50.
    Program().Effect_Auto_Process(2, p);
    EXPECT_FLOAT_EQ(Stack().profile.colorGrading.Settings().temperature, 50);

    Program().Effect_Auto_Process(3, p);
    auto grain = Stack().profile.grain.Settings();
    EXPECT_FLOAT_EQ(grain.intensity, t.grainIntensity);
    EXPECT_FLOAT_EQ(grain.luminanceContribution, t.grainLuminance);
    EXPECT_FLOAT_EQ(grain.size, 3);
    EXPECT_TRUE(Stack().profile.grain.Enabled()) << "on even at intensity 0";

    Program().Effect_Auto_Process(4, p);
    auto depth = Stack().profile.depthOfField.Settings();
    EXPECT_FLOAT_EQ(depth.focalLength, t.focalLength);
    EXPECT_FLOAT_EQ(depth.focusDistance, 10);
    EXPECT_FLOAT_EQ(depth.aperture, 5.6f);

    // Type 9 runs rain, bubbles, frost and wave together, so one call is enough to check all four
    // controllers.
    Program().Effect_Auto_Process(9, p);
    EXPECT_FLOAT_EQ(Rain().Opacity(), t.rainOpacity);
    EXPECT_EQ(Emitter("SimpleRain").maxCount, t.simpleMax);
    EXPECT_EQ(Emitter("FlowRain").maxCount, t.flowMax);
    EXPECT_FLOAT_EQ(Bubbles().Opacity(), t.bubbleOpacity);
    EXPECT_EQ(Emitter("Bubble").maxCount, t.bubbleMax);
    EXPECT_FLOAT_EQ(Frost().Opacity(), t.frostOpacity);
    EXPECT_FLOAT_EQ(FrostFill().distortion, t.frostDistortion);
    EXPECT_FLOAT_EQ(FrostFill().blur, t.frostBlur);
    EXPECT_FLOAT_EQ(Wave().Amplitude(), t.waveAmplitude);
    EXPECT_FLOAT_EQ(Wave().Frequency(), t.waveFrequency);
    EXPECT_FLOAT_EQ(Wave().HorizontalOffset(), 0);
    EXPECT_FLOAT_EQ(Wave().VerticalOffset(), 0);
  }
}

TEST_F(QuizEffects, PromptCountsOutsideTheTableKeepTheLastValuesAndStayOn) {
  StartWithEffects();
  Program().Effect_Auto_Process(3, 1);
  Program().Effect_Auto_Process(9, 1);
  for (int p : {3, -1}) {
    // The type 9 call before this one switched the grain off. Finding 0.5 again shows that the
    // settings survive being switched off and that a count without a table row writes no new ones.
    Program().Effect_Auto_Process(3, p);
    EXPECT_TRUE(Stack().profile.grain.Enabled());
    EXPECT_FLOAT_EQ(Stack().profile.grain.Settings().intensity, 0.5f);
    EXPECT_FLOAT_EQ(Stack().profile.grain.Settings().luminanceContribution, 0.5f);
    Program().Effect_Auto_Process(9, p);
    EXPECT_EQ(Applied(), "rain bubbles frost wave ");
    EXPECT_FLOAT_EQ(Rain().Opacity(), 0.75f);
    EXPECT_EQ(Emitter("SimpleRain").maxCount, 10);
    EXPECT_EQ(Emitter("Bubble").maxCount, 4);
    EXPECT_FLOAT_EQ(FrostFill().distortion, 1);
    EXPECT_FLOAT_EQ(Wave().Frequency(), 60);
  }
}

TEST_F(QuizEffects, TheSecondPromptOnGrainLeavesItOnAtNothing) {
  StartWithEffects();
  // Six short of passing: type 3.
  Access::AnswerRightNum(Program()) = MainSceneLib::gCurrentLevelPassTopicNum - 6;
  Program().Restart();
  EXPECT_EQ(Fields()["gEffectType"], 3);
  // Two prompts bring gPromptTimes to 2, which selects the last strength row: grain intensity 0
  // and luminance contribution 1.
  Program().PromptConfirmOk("star");
  Program().PromptConfirmOk("star");
  EXPECT_EQ(Fields()["gPromptTimes"], 2);
  EXPECT_TRUE(Stack().profile.grain.Enabled());
  EXPECT_FLOAT_EQ(Stack().profile.grain.Settings().intensity, 0);
  EXPECT_FLOAT_EQ(Stack().profile.grain.Settings().luminanceContribution, 1);
}

// Rendered frames.

TEST_F(QuizEffects, ColourCastsAndExposureShowOnThePicture) {
  StartWithEffects();
  Box picture = Inset(Picture(), 4);
  Frame plain = Shot("plain");
  // Two prompts are used because that row has exposure 0, which leaves the colour cast as the
  // difference from the plain frame.
  Program().Effect_Auto_Process(1, 2);  // cold, exposure 0
  Frame cold = Shot("cold");
  Program().Effect_Auto_Process(2, 2);  // warm, exposure 0
  Frame warm = Shot("warm");
  Program().Effect_Auto_Process(2, 0);  // warm, exposure 2
  Frame bright = Shot("bright");
  auto ratio = [&](const Frame& f) {
    auto s = f.Over(picture);
    return s.r / s.b;
  };
  EXPECT_GT(ratio(warm), ratio(plain) * 1.2);
  EXPECT_LT(ratio(cold), ratio(plain) / 1.2);
  // Stricter than the two checks above, which together imply a factor of just 1.2 * 1.2 = 1.44.
  EXPECT_GT(ratio(warm), ratio(cold) * 1.6);
  EXPECT_GT(bright.Over(picture).Mean(), warm.Over(picture).Mean() + 40);
}

TEST_F(QuizEffects, DepthOfFieldBlursByFocalLength) {
  StartWithEffects();
  Box picture = Inset(Picture(), 4);
  // Edge energy serves as the measure of sharpness. A step of 30 adds 900; the same step spread
  // over three pixels as 10 each adds 300.
  double sharp = Shot("plain").Over(picture).edges;
  double at[3];
  for (int p = 0; p <= 2; ++p) {
    Program().Effect_Auto_Process(4, p);
    at[p] = Shot("fuzzy" + std::to_string(p)).Over(picture).edges;
  }
  EXPECT_LT(at[0], sharp * 0.2) << "focal length 160: strongly blurred";
  EXPECT_LT(at[1], sharp * 0.35) << "focal length 140: visibly blurred";
  EXPECT_LT(at[0], at[1]);
  EXPECT_NEAR(at[2], sharp, sharp * 0.001) << "focal length 0: sharp";
}

TEST_F(QuizEffects, TheWaveMovesThePictureWithTimeAndMoreWithAmplitude) {
  StartWithEffects();
  Box picture = Inset(Picture(), 4);
  Frame plain = Shot("plain");
  Program().Effect_Auto_Process(8, 0);
  Frame first = Shot("wave-a");
  EXPECT_FLOAT_EQ(Wave().Amplitude(), 0.05f) << "kept through the frames that follow";
  EXPECT_FLOAT_EQ(Wave().Frequency(), 50);
  Step(20);
  Frame later = Shot("wave-b");
  // Both frames have the same type and strength, so the pixels that differ come from the time
  // between them.
  int moved = first.Differing(later, picture);
  EXPECT_GT(moved, picture.w * picture.h / 10) << "the wave travels";
  int strong = plain.Differing(later, picture);
  Program().Effect_Auto_Process(8, 2);
  int weak = plain.Differing(Shot("wave-weak"), picture);
  EXPECT_GT(weak, 0);
  EXPECT_GT(strong, weak) << "amplitude 0.05 moves more than 0.01";
}

TEST_F(QuizEffects, FrostGrowsInFromTheEdges) {
  StartWithEffects();
  Box p = Picture();
  Frame plain = Shot("plain");
  Program().Effect_Auto_Process(7, 0);
  Step(3 * 60);  // fully grown
  Frame frost = Shot("frost");
  // Two strips of equal size at the same height, one 4 pixels in from the left border and one
  // around the middle. Subtracting the plain frame from each removes the picture's own brightness.
  Box edge{p.x + 4, p.y + p.h / 3, 40, p.h / 3}, centre{p.x + p.w / 2 - 20, p.y + p.h / 3, 40, p.h / 3};
  double edgeGain = frost.Over(edge).Mean() - plain.Over(edge).Mean();
  double centreGain = frost.Over(centre).Mean() - plain.Over(centre).Mean();
  EXPECT_GT(edgeGain, 20);
  EXPECT_LT(std::abs(centreGain), 3) << "the centre stays clear";
}

TEST_F(QuizEffects, FrostOfAPromptLooksTheSameAfterOtherPrompts) {
  StartWithEffects();
  Box p = Picture();
  Program().Effect_Auto_Process(7, 1);
  Step(3 * 60);
  Frame fresh = Shot("frost-p1");
  // A new game, where other settings bent the ice's view of the picture first: nothing of
  // them may be left.
  StartWithEffects();
  Program().Effect_Auto_Process(7, 0);
  Step(3 * 60);
  Frame other = Shot("frost-p0");
  Program().Effect_Auto_Process(7, 1);
  Step(3 * 60);
  Frame after = Shot("frost-p1-after-p0");
  // Shows that the two strengths really look different; without it the exact match below would
  // prove little.
  EXPECT_GT(fresh.Differing(other, p, 0), 1000);
  EXPECT_EQ(fresh.Differing(after, p, 0), 0);
}

TEST_F(QuizEffects, RainChangesThePictureUnderTheDropsOnly) {
  StartWithEffects();
  Box p = Picture();
  Frame plain = Shot("plain");
  Program().Effect_Auto_Process(5, 0);
  Step(2);
  Frame rain = Shot("rain");
  // Every changed pixel lies within a drop (or a trail drop) of the controller.
  std::vector<engine::RainDropController::Drop> drops = Rain().Drops();
  // Positions are read after the shot with no step in between, so they belong to the rendered
  // frame.
  drops.insert(drops.end(), Rain().Trail().begin(), Rain().Trail().end());
  ASSERT_FALSE(drops.empty());
  auto underDrop = [&](int x, int y) {
    for (const auto& d : drops) {
      // Drop centres are fractions of the picture's width and height, but the radius is a fraction
      // of the height on both axes. The test ellipse is 1.25 times taller than wide, with 2 pixels
      // of margin: radius 0.05 on a height of 800 gives half axes of 42 and 52. The 0.5 takes the
      // pixel's centre.
      float dx = (x + 0.5f - p.x - d.x * p.w) / (d.radius * p.h + 2);
      float dy = (y + 0.5f - p.y - d.y * p.h) / (d.radius * p.h * 1.25f + 2);
      if (dx * dx + dy * dy <= 1) return true;
    }
    return false;
  };
  int changed = 0, stray = 0;
  for (int y = p.y; y < p.y + p.h; ++y)
    for (int x = p.x; x < p.x + p.w; ++x) {
      auto a = plain.At(x, y), b = rain.At(x, y);
      // The three channel differences are summed here, so 2 + 2 + 2 is ignored and a total of 7
      // counts as changed.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6) continue;
      ++changed;
      if (!underDrop(x, y)) ++stray;
    }
  // Guards the next check: with hardly any changed pixels, zero strays would say nothing.
  EXPECT_GT(changed, 2000);
  EXPECT_EQ(stray, 0);
}

TEST_F(QuizEffects, TilesAndButtonsStayClearUnderEveryEffect) {
  StartWithEffects();
  Box picture = Picture();
  // Cells, tiles and function buttons: everything under the effect's label.
  auto cellsTop = static_cast<int>(Object("AnswerScrollView")["rect"][1].get<double>());
  Box below{0, cellsTop, 1080, 1920 - cellsTop};
  // The region has to start below the picture, or the effects themselves would break the exact
  // comparison.
  ASSERT_GT(below.y, picture.y + picture.h);
  Frame plain = Shot("plain");
  for (int type = 1; type <= 9; ++type) {
    Program().Effect_Auto_Process(type, 0);
    Step(30);
    Frame shot = Shot("type" + std::to_string(type));
    EXPECT_EQ(shot.Differing(plain, below, 0), 0) << "type " << type;
    EXPECT_GT(shot.Differing(plain, Inset(picture, 4)), 1000) << "type " << type << " shows on the picture";
  }
}

TEST_F(QuizEffects, EveryTypeDrawsOnOtherScreenShapes) {
  for (auto [width, height] : {std::pair{720, 1280}, std::pair{1600, 1200}, std::pair{333, 777}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // Set by hand because StartWithEffects takes no screen size.
    MainSceneLib::gPicEffectType = 1;
    StartGame({.level = 1, .language = 0, .width = width, .height = height});
    for (int type = 1; type <= 9; ++type) {
      Program().Effect_Auto_Process(type, 0);
      Step(20);
      Frame shot = Shot("shape" + std::to_string(type));
      // Checks that each type renders and gives a readable frame. Nothing is measured, as
      // Picture() assumes the 1080x1920 screen.
      ASSERT_TRUE(shot.Loaded()) << "type " << type;
    }
  }
}

}  // namespace
