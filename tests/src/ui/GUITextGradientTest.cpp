/*
 * Checks the vertical text gradient by calling its mesh and quad hooks directly on a component of
 * a bare object, with no scene or renderer. A vertex's colour depends on its height within the
 * whole mesh and on center, the height at which the halfway colour sits.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/ui/GUITextGradient.h"

namespace {

// The colour 9, 9, 9, 9 is a marker that no gradient here produces, so an untouched vertex can be
// recognised.
std::vector<MeshVertex> Column(std::initializer_list<float> heights) {
  std::vector<MeshVertex> mesh;
  for (float y : heights) mesh.push_back({{0, y}, Color32{9, 9, 9, 9}});
  return mesh;
}

struct GradientCase {
  float center;
  float y;  // on a mesh from 0 to 100
  Color32 expected;
};

TEST(GUITextGradient, ColoursVerticesByHeight) {
  // With center 0.25, height 62.5 lies (0.625 - 0.25) / 0.75 = half of the way from the halfway
  // colour to the top: 127.5 + 63.75 = 191.25, stored as 191.
  const GradientCase cases[] = {
      {0.5f, 0, {0, 0, 0, 255}},
      {0.5f, 100, {255, 255, 255, 255}},
      {0.5f, 50, {127, 127, 127, 255}},
      {0.25f, 25, {127, 127, 127, 255}},   // the halfway colour moved down
      {0.25f, 62.5f, {191, 191, 191, 255}}, // and runs slower above it
      {0.0f, 100, {0, 0, 0, 255}},          // one colour: bottom
      {1.0f, 0, {255, 255, 255, 255}},      // one colour: top
  };
  engine::GameObject owner("Label");
  auto& gradient = owner.AddComponent<GUITextGradient>();
  for (const auto& c : cases) {
    gradient.center = c.center;
    // The first two vertices fix the extent at 0 to 100; the third is the one examined.
    auto mesh = Column({0, 100, c.y});
    gradient.ModifyMesh(mesh);
    EXPECT_EQ(mesh[2].color, c.expected) << "center " << c.center << " y " << c.y;
  }
}

TEST(GUITextGradient, LeavesMeshAloneWhenDisabledOrEmpty) {
  engine::GameObject owner("Label");
  auto& gradient = owner.AddComponent<GUITextGradient>();
  std::vector<MeshVertex> empty;
  gradient.ModifyMesh(empty);
  EXPECT_TRUE(empty.empty());

  gradient.SetEnabled(false);
  auto mesh = Column({0, 100});
  gradient.ModifyMesh(mesh);
  EXPECT_EQ(mesh[0].color, (Color32{9, 9, 9, 9}));
}

TEST(GUITextGradient, FlatMeshTakesTheHalfwayColour) {
  engine::GameObject owner("Label");
  auto& gradient = owner.AddComponent<GUITextGradient>();
  gradient.bottomColor = {255, 0, 0, 255};
  gradient.topColor = {0, 0, 255, 255};
  // Equal heights leave an extent of zero, where a relative height would be 0 / 0.
  auto mesh = Column({40, 40, 40});
  gradient.ModifyMesh(mesh);
  for (auto& v : mesh) EXPECT_EQ(v.color, (Color32{127, 0, 127, 255}));
}

TEST(GUITextGradient, QuadHookUsesTheMeshExtent) {
  engine::GameObject owner("Label");
  auto& gradient = owner.AddComponent<GUITextGradient>();
  engine::Rect bounds{0, 0, 200, 100};
  // The quad covers the lower half of the bounds, so its upper corner gets 127; measured against
  // the quad alone it would be 255.
  auto colors = gradient.ModifyQuad(engine::Color::White(), bounds, {0, 0, 50, 50});
  EXPECT_EQ(Color32::From(colors.corners[0]), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Color32::From(colors.corners[3]), (Color32{127, 127, 127, 255}));
}

}  // namespace
