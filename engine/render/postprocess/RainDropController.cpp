/*
 * Simulates drops in fractions of the picture and turns them into pixel shapes for the painter.
 * OnPlay fills the glass, then Step ages and moves the drops, leaves trail dots, removes the
 * expired and adds births owed by each emitter. Apply changes no drop: it scales them, draws trail
 * and drops, and has looks for coming sizes prepared. Sizes are worked out in Spawn and Step and
 * again in Apply, so the formulas must stay alike.
 */
#include "engine/render/postprocess/RainDropController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Inspect.h"
#include "engine/core/Time.h"
#include "engine/render/postprocess/DropLens.h"

namespace engine {

namespace {

constexpr float kFadeIn = 0.2f;
constexpr float kFadeOut = 0.5f;
constexpr float kTrailLife = 1.6f;
constexpr std::size_t kMaxTrail = 120;

// A bubble swells in four steps.
float Grown(const RainDropController::Drop& d) {
  if (d.kind != DropEmitter::Kind::Bubble) return 1;
  // The size jumps by quarters: 0.25 at birth, 0.5 at age 0.1 (4 * 0.536 floors to 2), and full
  // from about 0.26 s.
  return std::min(1.0f, std::floor(4 * (0.25f + d.age / 0.35f)) / 4);
}

float Alpha(const RainDropController::Drop& d) {
  float in = std::min(1.0f, d.age / kFadeIn);
  float left = d.life - d.age;
  float out = d.kind == DropEmitter::Kind::Bubble ? std::min(1.0f, left / 0.12f) : std::min(1.0f, left / kFadeOut);
  // The smaller fade wins, so a drop that lives too briefly for both never becomes fully opaque.
  return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

}  // namespace

const std::vector<DropEmitter*>& RainDropController::Emitters() {
  // Refills one shared list, so a reference returned earlier shows the new contents after the next
  // call.
  emitters_.clear();
  for (GameObject* child : Owner().Children())
    if (auto* e = child->GetComponent<DropEmitter>(); e && e->IsActiveAndEnabled()) emitters_.push_back(e);
  return emitters_;
}

std::uint32_t RainDropController::NextId() {
  // Skips 0 when the counter wraps round.
  if (++lastId_ == 0) ++lastId_;
  return lastId_;
}

void RainDropController::Spawn(const DropEmitter& e, bool anyAge) {
  Drop d;
  d.id = NextId();
  d.emitter = &e;
  d.kind = e.kind;
  const int steps = std::max(1, e.sizeSteps);
  // Sizes are evenly spaced from sizeMin to sizeMax: with three steps, index 1 gives 0.5, the
  // middle size. A single step takes sizeMin and avoids dividing by zero.
  const float step = steps > 1 ? static_cast<float>(random_.Range(0, steps)) / static_cast<float>(steps - 1) : 0;
  d.radius = e.sizeMin + (e.sizeMax - e.sizeMin) * step;
  d.x = random_.Range(0.04f, 0.96f);
  d.y = e.kind == DropEmitter::Kind::Flowing ? random_.Range(-0.1f, 0.5f) : random_.Range(0.05f, 0.95f);
  d.life = e.lifetime * random_.Range(0.7f, 1.3f);
  d.phase = random_.Range(0.0f, 6.28f);
  // Drops already on the glass when it starts, at every stage of their lives.
  if (anyAge) d.age = random_.Range(kFadeIn, d.life * 0.8f);
  if (anyAge && e.kind == DropEmitter::Kind::Flowing) d.y = random_.Range(0.0f, 0.8f);
  drops_.push_back(d);
}

void RainDropController::OnPlay() {
  drops_.clear();
  trail_.clear();
  const std::vector<DropEmitter*>& emitters = Emitters();
  // Births owed from an earlier run are dropped, and each entry matches the emitter at the same
  // position in the list.
  pending_.assign(emitters.size(), 0);
  // Room for the most drops at once, so that none is born into a new allocation.
  std::size_t most = 0;
  for (const DropEmitter* e : emitters) most += static_cast<std::size_t>(std::max(0, e->maxCount));
  drops_.reserve(most);
  trail_.reserve(kMaxTrail);
  shapes_.reserve(most + kMaxTrail);
  // Half of each emitter's drops at once, so the glass is wet from the first frame.
  for (DropEmitter* e : emitters)
    for (int i = 0; i < (e->maxCount + 1) / 2; ++i) Spawn(*e, true);
}

void RainDropController::OnStop() {
  drops_.clear();
  trail_.clear();
}

bool RainDropController::Active() const { return Opacity() > 0 && (!drops_.empty() || !trail_.empty()); }

void RainDropController::Update() {
  // Drops still present while not playing go on ageing; Step just adds no new ones.
  if (!IsPlaying() && drops_.empty() && trail_.empty()) return;
  Step(Time::Delta());
}

void RainDropController::Step(float dt) {
  if (dt <= 0) return;
  for (Drop& d : drops_) {
    d.age += dt;
    if (d.kind == DropEmitter::Kind::Flowing) {
      // Stick and slip: a drop stops, gathers and runs on.
      float speed = 0.22f * std::max(0.0f, std::sin(d.age * 2.6f + d.phase)) + 0.03f;
      // The negative half of the sine is cut to 0, so a drop creeps at 0.03 picture heights a
      // second and peaks at 0.25.
      float dy = speed * dt;
      d.y += dy;
      d.x += 0.01f * std::sin(d.age * 5 + d.phase) * dt;
      d.sinceTrail += dy;
      // Dots are spaced by distance, not time: a radius of 0.02 leaves one after more than 0.012
      // of the height. While the trail is full the distance keeps adding up, so a dot follows as
      // soon as there is room.
      if (d.sinceTrail > d.radius * 0.6f && trail_.size() < kMaxTrail) {
        d.sinceTrail = 0;
        Drop dot = d;
        dot.id = NextId();
        dot.kind = DropEmitter::Kind::Simple;
        // One of three sizes, 0.25, 0.335 or 0.42 of the drop's radius; Apply prepares the same
        // three.
        dot.radius = d.radius * (0.25f + 0.085f * static_cast<float>(random_.Range(0, 3)));
        dot.x += random_.Range(-0.3f, 0.3f) * d.radius;
        dot.y -= d.radius * 0.9f;
        // Starts past the fade-in, so the dot is fully visible at once where the drop has just
        // been.
        dot.age = kFadeIn;
        dot.life = kTrailLife * random_.Range(0.6f, 1.2f);
        trail_.push_back(dot);
      }
      if (d.y - d.radius > 1) d.age = d.life;  // ran off the bottom
    } else if (d.kind == DropEmitter::Kind::Bubble) {
      d.y -= 0.02f * dt;
    }
  }
  for (Drop& t : trail_) t.age += dt;
  std::erase_if(drops_, [](const Drop& d) { return d.age >= d.life; });
  std::erase_if(trail_, [](const Drop& d) { return d.age >= d.life; });
  if (!IsPlaying()) return;
  const std::vector<DropEmitter*>& emitters = Emitters();
  pending_.resize(emitters.size(), 0);
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    const DropEmitter& e = *emitters[i];
    int alive = static_cast<int>(std::count_if(drops_.begin(), drops_.end(), [&](const Drop& d) { return d.emitter == &e; }));
    // A full emitter loses what it owed, so a place freed later is not filled at once from births
    // saved up meanwhile.
    if (alive >= e.maxCount) {
      pending_[i] = 0;
      continue;
    }
    // The fraction carries over between steps: a rate of 3 with dt 0.5 owes 1.5, so one drop is
    // born and 0.5 stays.
    pending_[i] += e.rate * dt;
    while (pending_[i] >= 1 && alive < e.maxCount) {
      pending_[i] -= 1;
      Spawn(e, false);
      ++alive;
    }
  }
}

void RainDropController::Apply(RenderTarget& target, double) {
  const int width = target.Width(), height = target.Height();
  auto shape = [&](const Drop& d) {
    DropShape s;
    s.x = d.x * width;
    s.y = d.y * height;
    // Radius follows the height alone, so a drop keeps its proportions whatever the picture's
    // width.
    s.radius = d.radius * Grown(d) * height;
    s.stretch = d.kind == DropEmitter::Kind::Flowing ? 1.25f : (d.kind == DropEmitter::Kind::Bubble ? 1.0f : 1.1f);
    s.alpha = Alpha(d) * Opacity();
    s.bubble = d.kind == DropEmitter::Kind::Bubble;
    s.id = d.id;
    return s;
  };
  std::vector<DropShape>& shapes = shapes_;
  shapes.clear();
  // Trail dots go first, so the drops are painted over them.
  for (const Drop& t : trail_) shapes.push_back(shape(t));
  for (const Drop& d : drops_) shapes.push_back(shape(d));
  // Drops show the picture as the camera drew it; without it kept, what lies under each
  // drop is put aside first.
  const bool drawn = target.Source().size() == static_cast<std::size_t>(width) * height;
  if (!drawn) {
    source_.resize(target.Pixels().size());
    // Only the boxes under the shapes are copied; the rest of source_ may be left from an earlier
    // frame. All boxes are copied before the first drop is drawn, so overlapping drops do not show
    // one another.
    for (const DropShape& s : shapes) {
      PixelBox box = BoxOf(s, width, height);
      for (int y = box.y0; y < box.y1; ++y) {
        std::size_t at = static_cast<std::size_t>(y) * width + box.x0;
        std::memcpy(source_.data() + at, target.Pixels().data() + at, static_cast<std::size_t>(box.x1 - box.x0) * 4);
      }
    }
  }
  // Over the picture as drawn, a drop that has not moved shows what it showed.
  const std::optional<std::uint64_t> picture = drawn ? std::optional<std::uint64_t>(target.SourceKey()) : std::nullopt;
  for (const DropShape& s : shapes) painter_.Draw(target, drawn ? target.Source() : source_, s, picture);
  painter_.ForgetUndrawn();
  // Every size a drop of these emitters can show, grown or growing, trails too: their looks
  // are made ahead a little a frame, as cheap as a few drops drawn.
  std::vector<DropShape>& sizes = sizes_;
  sizes.clear();
  for (const DropEmitter* e : Emitters()) {
    const int steps = std::max(1, e->sizeSteps);
    for (int i = 0; i < steps; ++i) {
      Drop d;
      d.kind = e->kind;
      const float step = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0;
      d.radius = e->sizeMin + (e->sizeMax - e->sizeMin) * step;
      d.age = d.life = 1;
      if (d.kind == DropEmitter::Kind::Bubble) {
        for (int quarter = 0; quarter < 4; ++quarter) {
          // The extra 0.01 s lands inside each growth step, not on its edge: 0.01, 0.0975, 0.185
          // and 0.2725 give sizes 0.25, 0.5, 0.75 and 1.
          d.age = 0.35f * static_cast<float>(quarter) / 4 + 0.01f;
          sizes.push_back(shape(d));
        }
        continue;
      }
      sizes.push_back(shape(d));
      if (d.kind != DropEmitter::Kind::Flowing) continue;
      Drop dot = d;
      dot.kind = DropEmitter::Kind::Simple;
      for (int k = 0; k < 3; ++k) {
        dot.radius = d.radius * (0.25f + 0.085f * static_cast<float>(k));
        sizes.push_back(shape(dot));
      }
    }
  }
  constexpr std::size_t kTexelsAhead = 3000;
  painter_.MakeAhead(sizes, kTexelsAhead);
}

void RainDropController::InspectFields(FieldWriter& out) const {
  out.Field("playing", IsPlaying());
  out.Field("opacity", Opacity());
  out.Field("drops", static_cast<int>(drops_.size()));
  out.Field("trail", static_cast<int>(trail_.size()));
}

}  // namespace engine
