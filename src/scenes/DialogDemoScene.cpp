// A development scene for the shared look: the background themes on a main camera and the
// alert dialog over them. "ThemeButton" steps through themes 1 to 11; "InfoButton",
// "QuestionButton" and "WaitButton" open the three kinds of dialog; the back key closes it.

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "src/common/CommonLib.h"
#include "src/data/Preferences.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/DialogSceneData.h"
#include "src/scenes/SceneBuilding.h"
#include "src/ui/DialogBaseProgram.h"
#include "src/ui/LocalText.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace SceneBuilding;

// Controller of the demo: the buttons call its public methods, and the theme itself lives in
// CommonLib, so the label and the info dialog read the same shared number.
class DialogDemoProgram : public engine::Component {
  ENGINE_COMPONENT(DialogDemoProgram)
 public:
  void Start() override {
    Preferences::EnsureReadForDirectStart();
    // The three lookups are used without a null test, so these objects and their components must
    // exist before Start runs. BuildDialogDemoScene ensures this by adding this component last.
    camera_ = engine::SceneManager::Current().Find("Main Camera")->GetComponent<engine::Camera>();
    dialog_ = engine::SceneManager::Current().Find("DialogProgramObj")->GetComponent<DialogBaseProgram>();
    label_ = engine::SceneManager::Current().Find("ThemeText")->GetComponent<engine::Text>();
    Apply();
  }
  void Update() override {
    if (!engine::Input::BackKeyDown()) return;
    // The back key takes the same route as a "no" answer, and does nothing while no dialog is
    // open.
    if (dialog_->IsOpen()) dialog_->NoButtonProcess(nullptr);
  }
  void NextTheme() {
    // The remainder is taken before adding 1, which keeps the result within 1 to 11: 3 becomes 4,
    // 10 becomes 11, and 11 wraps to 1.
    CommonLib::gBackgroundType = CommonLib::gBackgroundType % 11 + 1;
    Apply();
  }
  // The text is put together at each press, so it shows the theme current at that moment. The
  // argument 1 selects the dialog with a single button.
  void OpenInfo() {
    dialog_->Show(LocalText("info", "讯 息", "訊 息"),
                  LocalText("Theme " + std::to_string(CommonLib::gBackgroundType), "背景 " + std::to_string(CommonLib::gBackgroundType),
                            "背景 " + std::to_string(CommonLib::gBackgroundType)),
                  1, true, "", false);
  }
  // The 20 and 5 are fixed sample text, not the player's star count. The argument 2 selects the
  // yes and no buttons.
  void OpenQuestion() {
    dialog_->Show(LocalText("Prompt", "提示功能", "提示功能"),
                  LocalText("You have 20 stars,\n\ndo you reduce 5 stars to prompt ?", "目前您有 20 颗星星，\n\n是否扣除 5 颗星星来提示？",
                            "目前您有 20 顆星星，\n\n是否扣除 5 顆星星來提示？"),
                  2, true, "question", false);
  }
  // Kind 0 is the waiting dialog, and the only call here that passes true as the last argument.
  void OpenWaiting() { dialog_->Show("", LocalText("Loading ...", "载入中 ...", "載入中 ..."), 0, true, "wait", true); }
  void InspectFields(engine::FieldWriter& out) const override {
    out.Field("gBackgroundType", CommonLib::gBackgroundType);
    out.Field("gIsBackgroundDeep", CommonLib::gIsBackgroundDeep);
  }

 private:
  // Brings the screen in line with gBackgroundType; Start and NextTheme both end with it. The
  // background changes before gIsBackgroundDeep is read, so the label's colour is picked for the
  // new theme: white on a deep one, near black otherwise.
  void Apply() {
    CommonLib::ChangeBackground(*camera_);
    label_->text = LocalText("Theme ", "背景 ", "背景 ") + std::to_string(CommonLib::gBackgroundType);
    label_->color = CommonLib::gIsBackgroundDeep ? Color::White() : Color::Hex(0x2B2B2B);
  }
  engine::Camera* camera_ = nullptr;
  DialogBaseProgram* dialog_ = nullptr;
  engine::Text* label_ = nullptr;
};

// The callable is a template parameter so that each button can pass its own lambda, while op is
// the name under which the action is bound.
template <class F>
void DemoButton(GameObject& canvas, GameObject& program, const char* name, const char* op, float top,
                const std::string& caption, F call) {
  GameObject& o = canvas.AddChild(name);
  PlaceFromTop(o, 0, top, {620, 140});
  // The panel is made a raycast target so that it receives the presses for the whole button area.
  AddPanel(o, Color::Hex(0xE8503A), 36).raycastTarget = true;
  GameObject& text = o.AddChild("Text");
  Stretch(text);
  AddLabel(text, caption, 48, Color::White()).bold = true;
  auto& button = o.AddComponent<engine::Button>();
  engine::BindTo<DialogDemoProgram>(button.onClick, program, op, call);
}

}  // namespace

// The two program objects are created early because the buttons and the dialog need them as
// targets, but their components are added at the end, once everything they look up exists.
void BuildDialogDemoScene(engine::Scene& scene) {
  GameObject& camera = scene.CreateRoot("Main Camera");
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::GradientBackdrop>();
  GameObject& dialogProgram = scene.CreateRoot("DialogProgramObj");
  GameObject& program = scene.CreateRoot("MainProgramObj");
  GameObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  GameObject& title = canvas.AddChild("ThemeText");
  PlaceFromTop(title, 0, 200, {900, 120});
  AddLabel(title, "", 72, Color::Hex(0x2B2B2B)).bold = true;
  // The tops are 200 apart and each button is 140 high, which leaves a gap of 60: the first ends
  // at 640 and the next starts at 700.
  DemoButton(canvas, program, "ThemeButton", "NextTheme", 500, "Theme ▶", [](DialogDemoProgram& p) { p.NextTheme(); });
  DemoButton(canvas, program, "InfoButton", "OpenInfo", 700, "OK", [](DialogDemoProgram& p) { p.OpenInfo(); });
  DemoButton(canvas, program, "QuestionButton", "OpenQuestion", 900, "Yes / No",
             [](DialogDemoProgram& p) { p.OpenQuestion(); });
  DemoButton(canvas, program, "WaitButton", "OpenWaiting", 1100, "…", [](DialogDemoProgram& p) { p.OpenWaiting(); });
  BuildAlertDialog<DialogBaseProgram>(canvas, dialogProgram, nullptr);
  // The dialog's component goes on before the controller, whose Start fetches it from this object.
  dialogProgram.AddComponent<DialogBaseProgram>();
  program.AddComponent<DialogDemoProgram>();
}
