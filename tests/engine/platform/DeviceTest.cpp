// The device services: language from locale strings, the local clock, links opened without
// a shell, network detection from the routing table, the data folder, and the scriptable
// advertising service.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/platform/DesktopDevice.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/UrlLauncher.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;
using sqtest::json;
using sqtest::SceneHarness;

// The locale strings go straight to LanguageFromLocale, so this test neither reads nor changes the
// environment.
TEST(DeviceLanguageTest, LocaleStringsGiveLanguageNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // An explicit script wins over the region: zh_HK alone is traditional but zh_Hans_HK is
  // simplified, and zh_SG alone is simplified but zh_Hant_SG is traditional. An encoding after the
  // dot or a modifier after @ changes nothing. C, POSIX and the empty string count as English,
  // while a language outside the known set gives "Unknown" and not a default.
  const Case cases[] = {
      {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},  {"zh_MO.Big5", "ChineseTraditional"},
      {"zh_Hant_SG", "ChineseTraditional"},  {"zh-Hant", "ChineseTraditional"}, {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},        {"zh", "ChineseSimplified"},       {"zh_Hans_HK", "ChineseSimplified"},
      {"en_US.UTF-8", "English"},            {"en_GB@euro", "English"},        {"C", "English"},
      {"POSIX", "English"},                  {"", "English"},                   {"ja_JP.eucJP", "Japanese"},
      {"ko_KR", "Korean"},                   {"fr_CA", "French"},              {"pt_BR", "Portuguese"},
      {"tlh_QO", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceLanguageTest, EnvironmentPrecedenceIsLcAllThenLcMessagesThenLang) {
  struct Case {
    const char *lcAll, *lcMessages, *lang, *language;
  };
  // A null stands for a variable that is not set. In the second row LC_ALL is set but empty, which
  // must count as unset: LC_MESSAGES then decides, and its zh_CN beats the zh_TW in LANG. With
  // none of the three set the answer is English.
  const Case cases[] = {
      {"zh_TW.UTF-8", "en_US", "ja_JP", "ChineseTraditional"},
      {"", "zh_CN.UTF-8", "zh_TW", "ChineseSimplified"},
      {nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
      {nullptr, nullptr, nullptr, "English"},
  };
  for (const Case& c : cases) {
    // A null has to remove the variable, not just skip it, or the value from the row before would
    // still be there and decide this row.
    auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    put("LC_ALL", c.lcAll);
    put("LC_MESSAGES", c.lcMessages);
    put("LANG", c.lang);
    EXPECT_EQ(LanguageFromEnvironment(), c.language) << c.language;
  }
  // The environment belongs to the whole process, so the last row's values must not reach the
  // tests that run after this one.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

TEST(DeviceClockTest, ParsesOnlyRealDatesInTheFixedLayout) {
  struct Case {
    const char* text;
    bool valid;
  };
  // 29 February passes in 2024, a leap year, and fails in 2023, so the day is checked against its
  // month and year. The last three rows are about layout: an unpadded month, a T between date and
  // time, and missing seconds are each refused.
  const Case cases[] = {
      {"2026-12-24 23:59:30", true}, {"2024-02-29 00:00:00", true}, {"2023-02-29 00:00:00", false},
      {"2026-13-01 00:00:00", false}, {"2026-04-31 00:00:00", false}, {"2026-01-01 24:00:00", false},
      {"2026-1-01 00:00:00", false},  {"2026-01-01T00:00:00", false}, {"2026-01-01 00:00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLocalDateTime(c.text).has_value(), c.valid) << c.text;
}

TEST(DeviceClockTest, FixedStartAdvancesWithGameTimeAcrossTheYear) {
  // The second argument is the game time at which the fixed start holds, so the clock shows the
  // start plus (gameTime - 10).
  LocalClock clock(ParseLocalDateTime("2026-12-31 23:59:58"), 10.0);
  auto at = [&](double gameTime) {
    LocalDateTime t = clock.Now(gameTime);
    return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second};
  };
  EXPECT_EQ(at(10.0), (std::vector<int>{2026, 12, 31, 23, 59, 58}));
  // 1.99 seconds have passed, and the fraction is cut off, not rounded: 58 + 1 gives 59, and the
  // year turns only at 12.0.
  EXPECT_EQ(at(11.99), (std::vector<int>{2026, 12, 31, 23, 59, 59}));
  EXPECT_EQ(at(12.0), (std::vector<int>{2027, 1, 1, 0, 0, 0}));
  // The 2 extra seconds reach midnight on 1 January 2027. The 59 days after it are January's 31
  // and February's 28, which lands on 1 March.
  EXPECT_EQ(at(10.0 + 86400 * 59 + 2), (std::vector<int>{2027, 3, 1, 0, 0, 0}));
}

TEST(DeviceLinkTest, LinkIsOneArgumentOfXdgOpen) {
  // The link holds characters a shell would act on: &, $( ), ; quotes and a pipe. They must arrive
  // unchanged inside a single argument.
  std::string url = "https://example.org/wiki/天坛?a=1&b=$(touch /tmp/x);echo 'hi' | cat";
  EXPECT_EQ(BrowserCommand(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(DeviceLinkTest, SpawnRunsTheProgramWithoutAShell) {
  sqtest::TempDir dir;
  // A shell would split this at the space, run the substitution and stop at the semicolon.
  std::string name = dir.File("a b;c$(echo d)&e");
  ASSERT_TRUE(SpawnDetached({"touch", name}));
  // SpawnDetached does not wait for the program to finish, so the file may appear a little later;
  // the loop gives it up to 200 x 10 ms, about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(name));
  // Exactly one entry proves the name stayed whole; split at its space, it would have made touch
  // create several files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  // A program that cannot be found is reported to the caller as false, and so is an empty command.
  EXPECT_FALSE(SpawnDetached({"sights-quiz-no-such-program"}));
  EXPECT_FALSE(SpawnDetached({}));
}

TEST(DeviceLinkTest, RecordingDeviceRecordsAndOpensNothing) {
  RecordingDevice device;
  device.OpenUrl("https://example.org/a b");
  device.ShareText({"s", "t", "c"});
  device.Quit();
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://example.org/a b"});
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0].text, "t");
  EXPECT_TRUE(device.quitRequested);
}

TEST(DeviceNetworkTest, DefaultRouteOutsideLoopbackMeansReachable) {
  // The tables follow the layout of Linux's /proc/net/route: tab-separated columns with addresses
  // and flags in hexadecimal.
  const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  struct Case {
    const char* name;
    std::string v4;
    bool reachable;
  };
  // A default route has an all-zero destination and mask. The lowest bit of Flags means the route
  // is up: 0003 has it, 0002 does not, so the third row is unreachable although its destination
  // matches. The loopback row is up and has a zero destination, and is refused for its interface
  // alone.
  const Case cases[] = {
      {"default via eth0", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", true},
      {"local subnet only", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", false},
      {"default route down", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n", false},
      {"loopback only", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", false},
      {"empty table", header, false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.v4);
    EXPECT_EQ(HasDefaultRouteV4(in), c.reachable) << c.name;
  }
  std::string zeros(32, '0');
  // IPv6 lines have no header and end with the flags and the interface. The first is an up route
  // through eth0; the second is a loopback entry whose flags lack the up bit. One usable line is
  // enough, whatever stands beside it.
  std::istringstream v6(zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n" +
                        zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n");
  EXPECT_TRUE(HasDefaultRouteV6(v6));
  std::istringstream v6Rejected(zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n");
  EXPECT_FALSE(HasDefaultRouteV6(v6Rejected));
}

TEST(DeviceDataFolderTest, XdgDataHomeThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied before setenv runs, since the pointers from getenv may no longer hold
  // the old text afterwards. Later the pointers serve only to tell a variable that was set from
  // one that was not.
  std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(UserDataFolder("some-game"), "/data/xdg/some-game");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);  // XDG treats a relative path as unset
  EXPECT_EQ(UserDataFolder("some-game"), "/home/player/.local/share/some-game");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserDataFolder("some-game"), "/home/player/.local/share/some-game");
  savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(DeviceDataFolderTest, DesktopDeviceCreatesItsFolderAndHonoursOverrides) {
  sqtest::TempDir dir;
  std::string folder = dir.File("nested/data");
  DesktopDevice device({folder, "ChineseTraditional", false, ParseLocalDateTime("2026-02-16 08:00:00")});
  // Both missing levels, nested and data, are made by the constructor.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(device.DataFolder(), folder);
  EXPECT_EQ(device.SystemLanguage(), "ChineseTraditional");
  EXPECT_FALSE(device.NetworkReachable());
  device.SetNetworkReachable(true);
  EXPECT_TRUE(device.NetworkReachable());
  // The day comes from the fixed start given above, not from the machine's clock.
  EXPECT_EQ(device.LocalNow().day, 16);
}

TEST(DeviceShareTest, DesktopShareIsRecordedAndNoticedForAWhile) {
  sqtest::RegisterScene("ShareScene", [](Scene& s) { s.CreateRoot("Empty"); });
  // The notice belongs to the desktop device, so the harness must run with that one in place of
  // the recording device.
  SceneHarness h("ShareScene", [](AppOptions& o) { o.useRecordingDevice = false; });
  DesktopDevice& device = *h.Impl().desktop;
  h.Step();
  device.ShareText({"China Sights Quiz", "https://example.org/app", "Share with"});
  EXPECT_FALSE(device.ActiveNotice().empty());
  h.Wait(3);
  EXPECT_TRUE(device.ActiveNotice().empty());
  EXPECT_EQ(h.Platform()["shares"][0]["text"], "https://example.org/app");
}

// The advertising fake, driven by the application's frames.
class FakeAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { sqtest::RegisterScene("AdScene", [](Scene& s) { s.CreateRoot("Empty"); }); }

  // Subscribes to every event, recording the callbacks in order.
  static void Listen(AdService& ads, std::vector<std::string>& calls) {
    // The handlers append to the caller's list by reference, so events that arrive in later frames
    // show up in it too.
    ads.onLoaded = [&] { calls.push_back("loaded"); };
    ads.onFailedToLoad = [&](const std::string& m) { calls.push_back("failed:" + m); };
    ads.onOpening = [&] { calls.push_back("opening"); };
    ads.onStarted = [&] { calls.push_back("started"); };
    ads.onCompleted = [&] { calls.push_back("completed"); };
    ads.onRewarded = [&](const AdReward& r) { calls.push_back("rewarded:" + r.type); };
    ads.onClosed = [&] { calls.push_back("closed"); };
  }
};

TEST_F(FakeAdsTest, ModesAndActionsScriptTheEvents) {
  struct Case {
    const char* name;
    AdMode mode;
    AdAction action;
    bool network;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"watched", AdMode::Fill, AdAction::Watch, true,
       {"loaded", "opening", "started", "completed", "rewarded:coins", "closed"}},
      {"closed early", AdMode::Fill, AdAction::CloseEarly, true, {"loaded", "opening", "started", "closed"}},
      {"no fill", AdMode::NoFill, AdAction::Watch, true, {"failed:No fill"}},
      {"network error", AdMode::NetworkError, AdAction::Watch, true, {"failed:Network Error"}},
      {"device offline", AdMode::Fill, AdAction::Watch, false, {"failed:Network Error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new application, so no mode, loaded video or handler carries over from the
    // case before.
    SceneHarness h("AdScene");
    h.Device().network = c.network;
    FakeAdService& ads = h.Ads();
    ads.SetMode(c.mode);
    ads.SetAction(c.action);
    std::vector<std::string> calls;
    Listen(ads, calls);
    ads.Setup();
    ads.LoadRewardedVideo("unit");
    // Calls only queue their events; the handlers run in a later frame, so a caller is never
    // re-entered from its own call.
    EXPECT_TRUE(calls.empty()) << "an event arrived inside the call";
    h.Wait(0.2);
    // Only the cases that fill have a video to show; the others end with their failure event.
    if (ads.IsRewardedVideoLoaded()) {
      ads.ShowRewardedVideo();
      EXPECT_EQ(calls.size(), 1u) << "an event arrived inside the call";
      h.Wait(0.6);  // the video lasts 0.5 s in these tests
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(ads.VideoShowing());
  }
}

TEST_F(FakeAdsTest, ThrowingHandlerIsLoggedAndTheVideoGoesOn) {
  SceneHarness h("AdScene");
  FakeAdService& ads = h.Ads();
  std::vector<std::string> calls;
  Listen(ads, calls);
  // This replaces the recording handler set by Listen, which is why "opening" is missing from the
  // expected list.
  ads.onOpening = [] { throw std::runtime_error("handler failed"); };
  ads.LoadRewardedVideo("unit");
  h.Wait(0.2);
  ads.ShowRewardedVideo();
  h.Wait(0.6);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "started", "completed", "rewarded:coins", "closed"}));
  bool logged = false;
  // The JSON is kept in a variable because the loop below walks a part of it, which must outlive
  // the loop.
  json platform = h.Platform();
  for (auto& line : platform["log"]) logged |= line.get<std::string>().find("handler failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(FakeAdsTest, SceneLoadEndsTheHandlersOfTheSceneThatGoes) {
  SceneHarness h("AdScene");
  FakeAdService& ads = h.Ads();
  std::vector<std::string> calls;
  Listen(ads, calls);
  ads.LoadRewardedVideo("unit");
  h.Wait(0.2);
  ads.ShowRewardedVideo();
  SceneManager::LoadScene("AdScene");
  h.Step();  // opening and started arrive with this frame's input, before the load
  h.Wait(0.6);
  // The video plays on after the load, but completed, rewarded and closed no longer reach the old
  // scene's handlers; the service's own event log still ends with "closed".
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "opening", "started"}));
  EXPECT_FALSE(ads.VideoShowing());
  EXPECT_EQ(ads.events.back(), "closed");
}

TEST_F(FakeAdsTest, BrokenServiceThrowsAtSetupAndNeverLoads) {
  SceneHarness h("AdScene", [](AppOptions& o) { o.adsMode = "broken"; });
  FakeAdService& ads = h.Ads();
  std::vector<std::string> calls;
  Listen(ads, calls);
  EXPECT_THROW(ads.Setup(), AdPlatformError);
  // After the failed setup a load does not throw; it reports through onFailedToLoad like any other
  // failure.
  ads.LoadRewardedVideo("unit");
  h.Wait(0.2);
  ASSERT_EQ(calls.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the message open.
  EXPECT_EQ(calls[0].rfind("failed:", 0), 0u);
  EXPECT_FALSE(ads.IsRewardedVideoLoaded());
}

TEST_F(FakeAdsTest, BannerShowsAfterLoadingUnlessDestroyedFirst) {
  SceneHarness h("AdScene");
  FakeAdService& ads = h.Ads();
  ads.CreateBanner("banner");
  EXPECT_FALSE(ads.BannerVisible());
  EXPECT_TRUE(ads.BannerComing());
  h.Wait(0.2);
  EXPECT_TRUE(ads.BannerVisible());
  EXPECT_FALSE(ads.BannerComing());
  ads.DestroyBanner();
  ads.CreateBanner("banner");
  ads.DestroyBanner();
  EXPECT_FALSE(ads.BannerComing());
  // The wait is as long as the one that showed the first banner, so a load that outlived its
  // DestroyBanner would be seen here.
  h.Wait(0.2);
  EXPECT_FALSE(ads.BannerVisible());
  EXPECT_FALSE(ads.BannerComing());
  EXPECT_EQ(ads.events, (std::vector<std::string>{"banner:create:banner", "banner:shown", "banner:destroy",
                                                 "banner:create:banner", "banner:destroy"}));
  // One that cannot load is never coming.
  ads.SetMode(AdMode::NoFill);
  ads.CreateBanner("banner");
  // The service already knows at creation that this banner will fail, although the failure event
  // is checked only after the wait.
  EXPECT_FALSE(ads.BannerComing());
  h.Wait(0.2);
  EXPECT_FALSE(ads.BannerVisible());
  EXPECT_EQ(ads.events.back(), "banner:failed:No fill");
}

}  // namespace
