#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Context.h"

namespace {

// Every test runs with engine state of its own, as if it had the process to itself: what
// an earlier test cached, logged or counted is gone (an application installs its own on
// top while it runs).
class FreshEngineContext : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    context_ = std::make_unique<engine::Context>();
    outer_ = engine::Context::Install(context_.get());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::Context::Install(outer_);
    context_.reset();
  }
  std::unique_ptr<engine::Context> context_;
  engine::Context* outer_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Tests play no sound and show no window: SDL's dummy drivers, unless the run names
  // others. Set here, they hold however a test binary is started, and for the games the
  // end-to-end tests start.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineContext);
  return RUN_ALL_TESTS();
}
