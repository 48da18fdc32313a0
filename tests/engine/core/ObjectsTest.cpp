/*
 * Checks the lifetime rules of game objects, components and scenes by recording hook calls as text
 * and comparing the lists. Probe writes its Awake, Start, Update and OnDestroy calls to one
 * journal shared by all tests, so the fixture empties it first and tests clear it again before the
 * step they measure. The fixture loads an empty scene at once, a test builds objects in it, and
 * RunFrames drives the loop in which starts, updates, deferred destruction and scene loads happen.
 * The order of entries is therefore part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/CoreFrames.h"

using namespace engine;
using coretest::RunFrames;

namespace {

// A function-local static is built on first use and then lives on, so entries carry over from test
// to test until SetUp clears them.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  int value = 0;
  // Not owned. It points at another object so that cloning can be seen to redirect it.
  GameObject* buddy = nullptr;
  // The name at the moment Start ran; it stays empty while Start has not run.
  std::string startedAs;
  void Awake() override { Journal().push_back("Awake " + Owner().Name()); }
  void Start() override {
    startedAs = Owner().Name();
    Journal().push_back("Start " + Owner().Name());
  }
  void Update() override { Journal().push_back("Update " + Owner().Name()); }
  void OnDestroy() override { Journal().push_back("OnDestroy " + Owner().Name()); }
  // The map leads from each original to its copy. A buddy inside the cloned tree is swapped for
  // its copy, while one not in the map keeps its old target.
  void RemapReferences(const ObjectMap& map) override {
    if (auto it = map.find(buddy); it != map.end()) buddy = it->second;
  }
};

class Thrower : public Component {
  ENGINE_COMPONENT(Thrower)
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so a test can tell that the hook is called again in the next
    // frame.
    ++updates;
    throw std::runtime_error("broken update");
  }
};

class CoreObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    // Clearing here, not in TearDown, also drops whatever the previous test's shutdown recorded.
    Journal().clear();
    SceneManager::Register("CoreEmpty", [](Scene&) {});
    FrameLoop::LoadSceneNow("CoreEmpty");
  }
  void TearDown() override {
    FrameLoop::Shutdown();
    Log::SetStderrEnabled(true);
  }
  // Looks the scene up on every call, because a scene load replaces the current one.
  Scene& scene() { return SceneManager::Current(); }
};

TEST_F(CoreObjects, CloneIsDeepAndStartsUnderItsNewName) {
  GameObject& tmpl = scene().CreateRoot("Template");
  GameObject& child = tmpl.AddChild("Label");
  auto& probe = tmpl.AddComponent<Probe>();
  probe.value = 7;
  probe.buddy = &child;
  // Switched off before any frame has run, so the template's Start stays pending for good and the
  // clone is born inactive.
  tmpl.SetActive(false);

  GameObject& clone = Instantiate(tmpl, nullptr);
  // The rename comes after Instantiate but before the next frame. Start runs in that frame and so
  // sees the new name.
  clone.SetName("Item003");
  EXPECT_FALSE(clone.ActiveSelf()) << "a clone is active when its template is";
  clone.SetActive(true);
  RunFrames();

  auto* copied = clone.GetComponent<Probe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &probe);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->startedAs, "Item003");
  EXPECT_EQ(copied->buddy, clone.FindChild("Label")) << "references inside the copy move to the clone";
  EXPECT_EQ(probe.startedAs, "") << "an inactive template never starts";
}

TEST_F(CoreObjects, SceneLookupSkipsInactiveButChildLookupDoesNot) {
  GameObject& canvas = scene().CreateRoot("Canvas");
  GameObject& view = canvas.AddChild("ScrollView");
  view.AddChild("Viewport").AddChild("Content");
  GameObject& hidden = canvas.AddChild("Hidden");
  hidden.AddChild("Inner");
  hidden.SetActive(false);

  struct Case {
    std::string query;
    // What Find should do: it needs the object and all its parents active. "Inner" is itself
    // active but sits under the inactive "Hidden", so only the other lookup finds it.
    bool active;
    bool anyState;
  } cases[] = {
      {"Content", true, true},
      {"Canvas/ScrollView/Viewport/Content", true, true},
      {"ScrollView/Viewport/Content", true, true},
      {"Hidden", false, true},
      {"Inner", false, true},
      {"Canvas/Hidden/Inner", false, true},
      {"Nothing", false, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(scene().Find(c.query) != nullptr, c.active) << c.query;
    EXPECT_EQ(scene().FindIncludingInactive(c.query) != nullptr, c.anyState) << c.query;
  }
  // Two nulls would also compare equal; the next line rules that out.
  EXPECT_EQ(canvas.FindChild("Hidden/Inner"), hidden.FindChild("Inner"));
  EXPECT_NE(canvas.FindChild("Hidden/Inner"), nullptr);
  EXPECT_EQ(canvas.FindChild("Inner"), nullptr) << "a single name looks at direct children only";
  EXPECT_EQ(hidden.FindChild("Inner")->Path(), "Canvas/Hidden/Inner");
}

// Paths are split without allocating up to a depth no scene reaches; a deeper one must
// still resolve, and empty parts are still skipped.
TEST_F(CoreObjects, PathsOfAnyDepthResolve) {
  GameObject& root = scene().CreateRoot("Root");
  GameObject* node = &root;
  std::string path = "Root";
  for (int depth = 1; depth <= 24; ++depth) {
    node = &node->AddChild("N" + std::to_string(depth));
    // Every fifth separator is doubled, as in "N4//N5", which puts an empty part into the path.
    path += (depth % 5 == 0 ? "//" : "/") + node->Name();
  }
  EXPECT_EQ(scene().Find(path), node);
  // The trailing slash leaves one more empty part, at the end.
  EXPECT_EQ(scene().FindIncludingInactive(path + "/"), node);
  // Drops "Root/", since a child path starts below the object it is asked of.
  EXPECT_EQ(root.FindChild(path.substr(5)), node);
  EXPECT_EQ(root.FindChild(path.substr(5) + "/Missing"), nullptr);
}

// A walk copies no lists: what it visits of objects added while it runs is part of its
// contract.
TEST_F(CoreObjects, WalksSeeChildrenAddedDuringThemButNotNewRoots) {
  GameObject& a = scene().CreateRoot("A");
  a.AddChild("A1");
  scene().CreateRoot("B");
  std::vector<std::string> visited;
  scene().ForEachObject([&](GameObject& o) {
    visited.push_back(o.Name());
    // Appends to the very list being walked, while its last entry is visited; A2 must still be
    // reached.
    if (o.Name() == "A1") o.Parent()->AddChild("A2");
    // B is the last root, so a walk that read the root count afresh would go on to C.
    if (o.Name() == "B") scene().CreateRoot("C");
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "A1", "A2", "B"}));

  std::vector<std::string> children;
  // Each step adds a child, so a walk without a fixed end would never finish. Two steps add two
  // "Late" children, which makes four.
  for (GameObject* child : a.Children()) {
    children.push_back(child->Name());
    a.AddChild("Late");
  }
  EXPECT_EQ(children, (std::vector<std::string>{"A1", "A2"})) << "the children there were when the walk began";
  EXPECT_EQ(a.ChildCount(), 4u);
}

TEST_F(CoreObjects, HooksRunInOrderAndStartOnlyWhileActive) {
  GameObject& a = scene().CreateRoot("A");
  a.AddComponent<Probe>();
  GameObject& b = scene().CreateRoot("B");
  b.AddComponent<Probe>();
  // Awake has already run inside AddComponent; deactivating now holds back only Start and Update.
  b.SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake A", "Awake B"}));
  Journal().clear();
  RunFrames();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Start A", "Update A"}));
  Journal().clear();
  b.SetActive(true);
  RunFrames();
  // B starts before A updates: pending starts run ahead of all updates in a frame, not object by
  // object.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Start B", "Update A", "Update B"}));
}

TEST_F(CoreObjects, DestroyIsDeferredButLeavesLookupsAtOnce) {
  GameObject& parent = scene().CreateRoot("Parent");
  parent.AddComponent<Probe>();
  parent.AddChild("Kid").AddComponent<Probe>();
  RunFrames();
  Journal().clear();

  Destroy(parent);
  EXPECT_EQ(scene().Find("Parent"), nullptr);
  // Being inactive and being destroyed differ: even the lookup that accepts inactive objects skips
  // a doomed one.
  EXPECT_EQ(scene().FindIncludingInactive("Kid"), nullptr);
  EXPECT_TRUE(Journal().empty()) << "teardown waits for the end of the frame";
  RunFrames();
  // The parent's hook runs before its child's.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy Parent", "OnDestroy Kid"}));
  EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(CoreObjects, SceneLoadHappensAtEndOfFrameAndKeepsSurvivors) {
  SceneManager::Register("CoreNext", [](Scene& s) { s.CreateRoot("NextRoot").AddComponent<Probe>(); });
  GameObject& music = scene().CreateRoot("Music");
  music.AddComponent<Probe>();
  DontDestroyOnLoad(music);
  scene().CreateRoot("Old").AddComponent<Probe>();
  RunFrames();
  Journal().clear();

  SceneManager::LoadScene("CoreNext");
  // LoadScene only notes the request. The old scene stays current until the frame ends, so code
  // after the call can still use it.
  EXPECT_EQ(SceneManager::Current().Name(), "CoreEmpty");
  EXPECT_TRUE(SceneManager::LoadPending());
  RunFrames();
  EXPECT_EQ(SceneManager::Current().Name(), "CoreNext");
  EXPECT_FALSE(SceneManager::LoadPending());
  EXPECT_NE(SceneManager::Current().Find("Music"), nullptr);
  EXPECT_EQ(SceneManager::Current().Find("Old"), nullptr);
  // The journal also holds entries of other objects, so these two lines search it rather than
  // compare it whole.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "OnDestroy Old"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "OnDestroy Music"), Journal().end());
  // An unknown name is refused at the call, not later when the frame ends.
  EXPECT_THROW(SceneManager::LoadScene("NoSuchScene"), std::invalid_argument);
}

TEST_F(CoreObjects, ExceptionInAHookIsLoggedAndTheLoopGoesOn) {
  // "Bad" is created first and so updates first; "Good" gets its turn only if the exception is
  // contained.
  auto& thrower = scene().CreateRoot("Bad").AddComponent<Thrower>();
  scene().CreateRoot("Good").AddComponent<Probe>();
  RunFrames(2);
  // A throwing component is not switched off: two frames give two calls.
  EXPECT_EQ(thrower.updates, 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Update Good"), 2);
  auto lines = Log::Recent(5);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("broken update"), std::string::npos);
  EXPECT_NE(lines.back().find("runtime_error"), std::string::npos);
}

TEST_F(CoreObjects, SetParentRejectsCyclesAndMovesObjects) {
  GameObject& a = scene().CreateRoot("A");
  GameObject& b = a.AddChild("B");
  // Putting A below its own child would form a loop cut off from the roots.
  EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
  // A null parent turns the object into a root, hence the two roots below.
  b.SetParent(nullptr);
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_EQ(scene().Roots().size(), 2u);
  b.SetParent(&a);
  EXPECT_EQ(a.FindChild("B"), &b);
}

}  // namespace
