/*
 * Checks coroutine sequences and delayed calls by counting frames of the game loop, which stand
 * for 1/60 s each. Host offers small sequences that write to its log or counter when they resume;
 * the fixture puts one Host into an empty scene. A test starts sequences, advances time with
 * RunFrames and compares what was written, so nothing here depends on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/CoreFrames.h"

using namespace engine;
using coretest::RunFrames;

namespace {

class Host : public Component {
  ENGINE_COMPONENT(Host)
 public:
  std::vector<std::string> log;
  int steps = 0;

  Sequence Waiter(double seconds) {
    co_await WaitSeconds(seconds);
    log.push_back("woke");
  }
  // The tag is taken by value on purpose: the coroutine outlives the call, and a reference to the
  // caller's temporary would dangle after the first wait.
  Sequence Ticker(std::string tag, int count) {
    for (int i = 0; i < count; ++i) {
      co_await NextFrame();
      log.push_back(tag);
    }
  }
  Sequence Counter() {
    // Has no end of its own, so it runs until something stops it.
    while (true) {
      co_await WaitSeconds(0.5);
      ++steps;
    }
  }
  Sequence DestroysItself() {
    co_await NextFrame();
    // Destruction is deferred, so the next line still runs; the sequence is then dropped at its
    // following wait.
    Destroy(Owner());
    log.push_back("after destroy");
    co_await NextFrame();
    log.push_back("never");
  }
  Sequence Fails() {
    co_await NextFrame();
    throw std::runtime_error("step failed");
  }
};

class CoreSequences : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    SceneManager::Register("CoreSeq", [](Scene&) {});
    FrameLoop::LoadSceneNow("CoreSeq");
    object_ = &SceneManager::Current().CreateRoot("Host");
    host_ = &object_->AddComponent<Host>();
    // Runs one frame so that the host has gone through its first frame before a test counts any.
    RunFrames();
  }
  void TearDown() override {
    FrameLoop::Shutdown();
    Log::SetStderrEnabled(true);
  }
  // Frames until the host's log has an entry, up to a limit.
  int FramesUntilLogged() {
    // The limit lies well above the longest expected wait, 66 frames, and the -1 for giving up
    // matches no expected count.
    for (int frames = 1; frames <= 200; ++frames) {
      RunFrames();
      if (!host_->log.empty()) return frames;
    }
    return -1;
  }
  GameObject* object_ = nullptr;
  Host* host_ = nullptr;
};

TEST_F(CoreSequences, WaitSecondsTakesAtLeastOneFrame) {
  struct Case {
    double seconds;
    // Waits round up to whole frames: 0.02 s is 1.2 frames and takes 2, while 0 s still takes 1.
    int frames;
  } cases[] = {{0, 1}, {0.01, 1}, {1.0 / 60.0, 1}, {0.02, 2}, {0.1, 6}, {1, 60}};
  for (auto& c : cases) {
    host_->log.clear();
    host_->StartSequence(host_->Waiter(c.seconds));
    EXPECT_EQ(FramesUntilLogged(), c.frames) << c.seconds << " s";
  }
}

// A delay given as a float sits a hair off its whole frames (0.2f is above 12/60): it must
// not wait one frame more, neither as a sequence step nor as an Invoke.
TEST_F(CoreSequences, AFloatDelayWaitsItsWholeFramesNotOneMore) {
  struct Case {
    float seconds;
    // 0.05f is slightly above 0.05, so times 60 it is just over 3, and plain rounding up would
    // give 4.
    int frames;
  } cases[] = {{0.2f, 12}, {0.05f, 3}, {1.1f, 66}, {0.7f, 42}};
  for (auto& c : cases) {
    host_->log.clear();
    host_->StartSequence(host_->Waiter(c.seconds));
    EXPECT_EQ(FramesUntilLogged(), c.frames) << "WaitSeconds(" << c.seconds << "f)";
    host_->Invoke([this] { host_->log.push_back("called"); }, c.seconds);
    // Removes the "woke" left by the sequence, which would end the count at frame 1. Clearing
    // after Invoke loses nothing, as the callback cannot run before the next frame.
    host_->log.clear();
    EXPECT_EQ(FramesUntilLogged(), c.frames) << "Invoke after " << c.seconds << "f";
  }
}

TEST_F(CoreSequences, DueSequencesRunInStartOrderAndSeveralAtOnce) {
  host_->StartSequence(host_->Ticker("a", 2));
  host_->StartSequence(host_->Ticker("b", 2));
  // Both finish in the second frame; the third shows that nothing more is logged.
  RunFrames(3);
  EXPECT_EQ(host_->log, (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_EQ(host_->RunningSequenceCount(), 0u);
}

TEST_F(CoreSequences, StopsForGoodOnDeactivationAndStopAll) {
  host_->StartSequence(host_->Counter());
  // 30 frames are exactly the 0.5 s of one step.
  RunFrames(30);
  EXPECT_EQ(host_->steps, 1);
  object_->SetActive(false);
  // Long enough for two more steps, had the sequence kept running or merely paused.
  RunFrames(60);
  object_->SetActive(true);
  RunFrames(60);
  EXPECT_EQ(host_->steps, 1) << "a stopped sequence never runs again";

  host_->StartSequence(host_->Counter());
  host_->StopAllSequences();
  RunFrames(60);
  EXPECT_EQ(host_->steps, 1);
}

TEST_F(CoreSequences, ParentDeactivationStopsChildSequencesAndInvokes) {
  GameObject& parent = SceneManager::Current().CreateRoot("Parent");
  auto& child = parent.AddChild("Child").AddComponent<Host>();
  RunFrames();
  int calls = 0;
  child.StartSequence(child.Counter());
  child.Invoke([&] { ++calls; }, 0.2);
  // No frame passes between the two calls, so the stop has to happen in SetActive itself and reach
  // down to the child.
  parent.SetActive(false);
  parent.SetActive(true);
  RunFrames(60);
  EXPECT_EQ(child.steps, 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CoreSequences, SequenceThatDestroysItsObjectEndsSafely) {
  host_->StartSequence(host_->DestroysItself());
  RunFrames(5);
  // The object has been torn down by now, so host_ and object_ must not be used here.
  EXPECT_EQ(SceneManager::Current().FindIncludingInactive("Host"), nullptr);
}

TEST_F(CoreSequences, FailingStepIsLoggedAndEndsOnlyThatSequence) {
  // Started first, so it throws before the ticker resumes in the same frame.
  host_->StartSequence(host_->Fails());
  host_->StartSequence(host_->Ticker("ok", 3));
  RunFrames(4);
  EXPECT_EQ(host_->log, (std::vector<std::string>{"ok", "ok", "ok"}));
  bool logged = false;
  for (auto& line : Log::Recent(10)) logged |= line.find("step failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(CoreSequences, InvokeRunsOnceAfterItsDelay) {
  int calls = 0;
  host_->Invoke([&] { ++calls; }, 0.5);
  // 0.5 s is 30 frames: not yet due after 29, called on the next.
  RunFrames(29);
  EXPECT_EQ(calls, 0);
  RunFrames(1);
  EXPECT_EQ(calls, 1);
  RunFrames(60);
  EXPECT_EQ(calls, 1);
  host_->Invoke([&] { ++calls; }, 0);
  EXPECT_EQ(calls, 1) << "even a zero delay waits a frame";
  RunFrames();
  EXPECT_EQ(calls, 2);
}

}  // namespace
