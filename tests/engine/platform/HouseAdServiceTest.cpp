// The house advertising service as the application shows it: the banner's strip, the
// full-screen video with its close control, and the game that stands still meanwhile.

#include <gtest/gtest.h>

#include "engine/app/HouseAdView.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteData.h"
#include "engine/render/TextLayout.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;
using sqtest::SceneHarness;

class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqtest::RegisterScene("HouseAdScene", [](Scene& s) {
      GameObject& music = s.CreateRoot("Music");
      auto& source = music.AddComponent<AudioSource>();
      source.clip = Resources::LoadAudio("Music/get_outside");
      source.music = true;
      source.loop = true;
    });
  }
  static void Adjust(AppOptions& o) {
    o.houseAdverts = true;
    o.resourceDir = SQ_BINARY_DIR "/resources";
    o.adverts = {{"Our advert", "one line", {"UI/star"}, "UI/star"}};
  }
  HouseAdService& House(SceneHarness& h) { return *h.Impl().house; }
  void Play(SceneHarness& h) { h.Find("Music")->GetComponent<AudioSource>()->Play(); }
};

TEST_F(HouseAdsTest, TheBannerTakesAStripAtTheBottomAndTheSceneTheRest) {
  SceneHarness h("HouseAdScene", Adjust);
  EXPECT_EQ(Screen::Height(), 1920);
  House(h).CreateBanner("banner-unit");
  h.Wait(0.2);
  ASSERT_TRUE(House(h).BannerVisible());
  // 50 of 640 units of a phone screen: 150 pixels of 1920.
  EXPECT_EQ(House(h).BannerHeight(1080, 1920), 150);
  // The scene gets what the strip leaves: 1920 - 150 = 1770. The tap at y 1900 below therefore
  // lands on the banner.
  EXPECT_EQ(Screen::Height(), 1770);
  h.TapAt(540, 1900);
  EXPECT_EQ(House(h).events.back(), "banner:tap");
  House(h).DestroyBanner();
  // The height is given back by the next frame.
  h.Step(1);
  EXPECT_EQ(Screen::Height(), 1920);
}

// The strip is taken when the banner is asked for, so that its arrival moves nothing, and
// given back when the banner goes before it has loaded. A banner that cannot load takes
// no strip at all. While it loads, the strip is no part of the scene, but a tap on it is
// no tap on an advert either.
TEST_F(HouseAdsTest, TheStripIsTakenWhileTheBannerLoadsUnlessItCannotLoad) {
  struct Case {
    const char* what;
    const char* mode;
    bool network;
    bool destroyWhileLoading;
    int sceneHeightWhileLoading, sceneHeightAfter;
  } cases[] = {{"loads", "fill", true, false, 1770, 1770},
               {"destroyed while loading", "fill", true, true, 1770, 1920},
               {"no fill", "no-fill", true, false, 1920, 1920},
               {"network error", "network-error", true, false, 1920, 1920},
               {"no network", "fill", false, false, 1920, 1920}};
  for (const Case& c : cases) {
    SceneHarness h("HouseAdScene", [&](AppOptions& o) {
      Adjust(o);
      o.adsMode = c.mode;
      o.network = c.network;
    });
    House(h).CreateBanner("banner-unit");
    h.Step(1);
    EXPECT_FALSE(House(h).BannerVisible()) << c.what;
    EXPECT_EQ(Screen::Height(), c.sceneHeightWhileLoading) << c.what;
    h.TapAt(540, 1900);
    EXPECT_EQ(House(h).events.back(), "banner:create:banner-unit") << c.what;
    if (c.destroyWhileLoading) House(h).DestroyBanner();
    h.Wait(0.2);
    EXPECT_EQ(Screen::Height(), c.sceneHeightAfter) << c.what;
    EXPECT_EQ(House(h).BannerHeight(1080, 1920), 1920 - c.sceneHeightAfter) << c.what;
  }
}

// A banner that shows the same advert draws nothing again frame after frame: its picture
// stays loaded (a picture decoded anew each frame redrew the strip every frame).
TEST_F(HouseAdsTest, AShownBannerIsNotDrawnAgainWhileItsAdvertStays) {
  SceneHarness h("HouseAdScene", Adjust);
  House(h).CreateBanner("banner-unit");
  h.Wait(0.2);
  ASSERT_TRUE(House(h).BannerVisible());
  Application::Impl& impl = h.Impl();
  const RenderDevice& device = impl.frameRenderer->Device();
  impl.RenderFrame(false);
  EXPECT_TRUE(device.LastFrameChanged()) << "the advert comes in";
  for (int frame = 0; frame < 3; ++frame) {
    h.Step(1);
    impl.RenderFrame(false);
    EXPECT_FALSE(device.LastFrameChanged()) << "frame " << frame;
  }
}

// The banner's advert is made ready while the banner loads, and the next turn's advert
// before its turn: neither the frame the banner comes in nor the one it turns in makes a
// label. The game's long lines try a dozen sizes and more before one fits.
TEST_F(HouseAdsTest, TheBannersAdvertIsMadeBeforeTheFrameThatShowsIt) {
  SceneHarness h("HouseAdScene", [](AppOptions& o) {
    Adjust(o);
    o.adverts = {{"Collect all 84 places", "Every right answer adds a picture to your book · 集齐 84 处名胜", {"UI/star"},
                  "UI/star"},
                 {"Seven regions, one quiz", "From the Great Wall to the sea · 从长城到大海，一关一关玩", {"UI/star"},
                  "UI/star"}};
  });
  Application::Impl& impl = h.Impl();
  auto labelsOfAFrame = [&] {
    const std::uint64_t before = LabelRasterCount();
    h.Step(1);
    impl.RenderFrame(false);
    return LabelRasterCount() - before;
  };
  House(h).CreateBanner("banner-unit");
  int frames = 0;
  for (; frames < 60 && !House(h).BannerVisible(); ++frames) {
    const std::uint64_t made = labelsOfAFrame();
    if (House(h).BannerVisible()) {
      EXPECT_EQ(made, 0u) << "the frame the banner comes in";
    }
  }
  ASSERT_TRUE(House(h).BannerVisible());
  const HouseAdvert* first = House(h).BannerAdvert();
  const int turnFrames = static_cast<int>(HouseAdService::kBannerTurnSeconds * 60) + 2;
  for (frames = 0; frames < turnFrames && House(h).BannerAdvert() == first; ++frames) {
    const std::uint64_t made = labelsOfAFrame();
    if (House(h).BannerAdvert() != first) {
      EXPECT_EQ(made, 0u) << "the frame the banner turns in";
    }
  }
  EXPECT_NE(House(h).BannerAdvert(), first);
  EXPECT_GT(frames, 600) << "a whole turn";
  // The picture, the same in both adverts here, is kept once: as its texture.
  EXPECT_FALSE(Resources::LoadSprite("UI/star").Data()->HoldsPixels());
}

TEST_F(HouseAdsTest, AVideoStopsTheGameClockAndTheMusicUntilItEnds) {
  SceneHarness h("HouseAdScene", Adjust);
  Play(h);
  std::vector<std::string> calls;
  House(h).onCompleted = [&] { calls.push_back("completed"); };
  House(h).onClosed = [&] { calls.push_back("closed"); };
  House(h).LoadRewardedVideo("unit");
  h.Wait(0.2);
  ASSERT_TRUE(House(h).IsRewardedVideoLoaded());
  // Loading a video leaves the music alone; only showing one stops it.
  EXPECT_TRUE(Audio::MusicPlaying());
  House(h).ShowRewardedVideo();
  // Two frames let the pause take hold before the game time is sampled, so the exact comparison
  // after ten more frames is fair.
  h.Step(2);
  const double frozen = Time::Now();
  h.Step(10);
  EXPECT_EQ(Time::Now(), frozen) << "the game's clock stands still under the video";
  EXPECT_FALSE(Audio::MusicPlaying());
  EXPECT_GT(House(h).VideoElapsed(), 0.1);
  h.Step(30);  // the 0.5 s video ends on the service's clock
  EXPECT_EQ(calls, (std::vector<std::string>{"completed", "closed"}));
  // The clock and the music resume in the frames after the close.
  h.Step(2);
  EXPECT_GT(Time::Now(), frozen);
  EXPECT_TRUE(Audio::MusicPlaying());
}

TEST_F(HouseAdsTest, TheCloseControlEndsTheVideoWithoutItsReward) {
  SceneHarness h("HouseAdScene", [](AppOptions& o) {
    Adjust(o);
    // Five seconds keep the video running well past the 30 frames below, so the tap closes it
    // early and neither completed nor rewarded may follow.
    o.adSeconds = 5;
  });
  std::vector<std::string> calls;
  House(h).onCompleted = [&] { calls.push_back("completed"); };
  House(h).onRewarded = [&](const AdReward&) { calls.push_back("rewarded"); };
  House(h).onClosed = [&] { calls.push_back("closed"); };
  House(h).LoadRewardedVideo("unit");
  h.Wait(0.2);
  House(h).ShowRewardedVideo();
  h.Step(30);
  // The rectangle comes from the view's own layout function, so the tap at its centre follows the
  // control if it moves.
  const Rect close = HouseVideoCloseRect(1080, 1920);
  h.TapAt(close.x + close.w / 2, close.y + close.h / 2);
  h.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(House(h).VideoShowing());
  // The back key closes one too.
  House(h).LoadRewardedVideo("unit");
  h.Wait(0.2);
  House(h).ShowRewardedVideo();
  h.Step(3);
  h.Back();
  h.Step(2);
  EXPECT_EQ(calls.back(), "closed");
  EXPECT_FALSE(House(h).VideoShowing());
}

}  // namespace
