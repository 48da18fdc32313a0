/*
 * Runs two kinds of dialog: one made of scene objects, and one drawn directly as boxes from stored
 * text and sizes. Start looks up the scene objects and hides them; after that Show fills the
 * texts, picks the buttons and fits the panel, and Hide closes it. ShowOnGUI only stores the texts
 * and the layout, and OnGUI draws from them while the flag is set. Both kinds share the background
 * image and the tag of the dialog, so opening or closing one affects what the other sees there.
 */
#include "src/ui/DialogBaseProgram.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/ui/LocalizedText.h"

namespace {

// Used for the objects the dialog cannot work without. Buttons and the loading image are looked up
// without it and may be null, which is why later code tests them.
engine::GameObject& Require(engine::GameObject* object, const char* name) {
  if (!object) throw std::runtime_error(std::string("dialog: scene object '") + name + "' is missing");
  return *object;
}

void SetLabel(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

// Looks at the object's own flag, not at its parents, and counts null as hidden.
bool Shown(const engine::GameObject* object) { return object && object->ActiveSelf(); }

// The panel's edge to the far edge of a child anchored to the panel's top (ribbon) or
// bottom (buttons, loading image) with its pivot there.
float ReachFromEdge(const engine::GameObject& child) {
  // A ribbon at y -30 with height 120 reaches 150 into the panel. The absolute value lets the same
  // sum serve parts at the bottom, whose offset is positive.
  const engine::RectTransform& r = child.Rect();
  return std::abs(r.anchoredPosition.y) + r.sizeDelta.y;
}

std::string LabelOf(const engine::GameObject* object) {
  if (!object) return {};
  auto* label = object->GetComponent<engine::Text>();
  return label ? label->text : std::string();
}

// Works on a copy, so the skin's own style keeps its look.
engine::GuiStyle MakeStyle(const engine::GuiStyle& from, engine::TextAnchor alignment, float size, engine::Color color,
                           bool richText) {
  engine::GuiStyle style = from;
  style.alignment = alignment;
  style.fontSize = static_cast<int>(size);  // whole pixels, cut towards zero
  style.textColor = color;
  style.richText = richText;
  return style;
}

}  // namespace

// Empty pieces are kept and nothing is trimmed: "Yes,,No" gives three captions with an empty one
// in the middle, and an empty string gives one empty caption.
std::vector<std::string> SplitButtonCaptions(const std::string& captions) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = captions.find(',', start);
    pieces.push_back(captions.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

void DialogBaseProgram::Start() {
  // The lookup has to come first, because Hide in the last step works through the pointers it
  // sets.
  FindObjectsAndComponents();
  InitialData();
  InitialView();
}

void DialogBaseProgram::FindObjectsAndComponents() {
  engine::Scene& scene = engine::SceneManager::Current();
  engine::GameObject& panel = Require(scene.Find("Panel"), "Panel");
  gPanelImageComp = panel.GetComponent<engine::Image>();
  gDialog = &Require(scene.Find("AlertDialog"), "AlertDialog");
  gDialogOkButton = gDialog->FindChild("Button_OK");
  gDialogYesButton = gDialog->FindChild("Button_Yes");
  gDialogNoButton = gDialog->FindChild("Button_No");
  gLoadingImage = gDialog->FindChild("LoadImage");
}

void DialogBaseProgram::InitialData() {
  // Ratio of the real to the base width, used for the font sizes in OnGUI. A screen half as wide
  // as the base gives 0.5. Both sides are cast first, as an integer division would drop the
  // fraction.
  gScreenScale = static_cast<float>(engine::Screen::Width()) / static_cast<float>(gScreenBaseWidth);
}

void DialogBaseProgram::InitialView() { Hide(); }

// Button status 1 shows OK, 2 or more shows Yes and No, and anything else shows no button. The
// same objects serve every opening, so each button is switched on or off explicitly rather than
// left from the last dialog.
void DialogBaseProgram::Show(const std::string& pTitle, const std::string& pMessage, int pButtonShowStatus,
                             bool pShowPanelBackground, const std::string& pDialogWhich, bool pShowLoadingImage) {
  gDialogWhich = pDialogWhich;
  // Only ever switches the background on. Passing false leaves it as it is, so one already showing
  // stays until a Hide.
  if (pShowPanelBackground && gPanelImageComp) gPanelImageComp->SetEnabled(true);
  if (!gDialog) return;
  gDialog->SetActive(true);
  if (gLoadingImage) gLoadingImage->SetActive(pShowLoadingImage);
  if (gDialogOkButton) gDialogOkButton->SetActive(pButtonShowStatus == 1);
  if (gDialogYesButton) gDialogYesButton->SetActive(pButtonShowStatus >= 2);
  if (gDialogNoButton) gDialogNoButton->SetActive(pButtonShowStatus >= 2);
  for (engine::GameObject* button : {gDialogOkButton, gDialogYesButton, gDialogNoButton})
    if (engine::GameObject* caption = button ? button->FindChild("Text") : nullptr)
      if (auto* localized = caption->GetComponent<LocalizedText>()) localized->Refresh();
  if (pTitle.empty()) {
    if (auto* ribbon = gDialog->FindChild("Ribbon")) ribbon->SetActive(false);
  } else {
    // An untitled opening (a waiting dialog) hid the ribbon; a titled one must bring it back.
    if (auto* ribbon = gDialog->FindChild("Ribbon")) ribbon->SetActive(true);
    SetLabel(gDialog->FindChild("Ribbon/Text"), pTitle);
  }
  SetLabel(gDialog->FindChild("Text"), pMessage);
  // Has to come last: it measures the new message and checks which of the ribbon, buttons and
  // loading image are now active.
  FitPanelToMessage();
}

// Sets the panel height from its parts. With a ribbon reaching 120, a button reaching 150 and a
// text 300 high, top is 160, bottom is 190 and the panel 650. Without a message label the panel
// keeps its size and place.
void DialogBaseProgram::FitPanelToMessage() {
  engine::GameObject* message = gDialog->FindChild("Text");
  auto* label = message ? message->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  constexpr float kGap = 40;           // ribbon to message, message to buttons, and the edges
  constexpr float kMinMessage = 140;   // a one-line message still gets some air
  constexpr float kScreenMargin = 60;  // the panel never reaches the canvas edge
  engine::GameObject* ribbon = gDialog->FindChild("Ribbon");
  const float top = (Shown(ribbon) ? ReachFromEdge(*ribbon) : 0) + kGap;
  float bottom = kGap;
  // Takes the largest reach, not the sum, because these parts share the strip at the bottom edge.
  for (const engine::GameObject* part : {gDialogOkButton, gDialogYesButton, gDialogNoButton, gLoadingImage})
    if (Shown(part)) bottom = std::max(bottom, ReachFromEdge(*part) + kGap);
  const float width = message->Rect().sizeDelta.x;
  // The width stays as laid out and only the height follows the text. Rounding up keeps a fraction
  // of a unit from cutting into the last line.
  const float wanted = std::max(kMinMessage, std::ceil(engine::MeasureText(*label, width).y));
  // On a screen too short for it the message shrinks to fit (the label's best fit).
  const float height = std::min(top + wanted + bottom, engine::Ui::CanvasHeight() - 2 * kScreenMargin);
  gDialog->Rect().sizeDelta.y = height;
  engine::RectTransform& r = message->Rect();
  // Pins the message to the top centre of the panel, so that -top below is the distance down from
  // the panel's upper edge.
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -top};
  // Gives the message what the strips leave over. On a very short screen that could be negative,
  // hence the floor of zero.
  r.sizeDelta = {width, std::max(0.0f, height - top - bottom)};
  gDialog->Rect().anchoredPosition.y = ClearOffset(height, kGap, kScreenMargin);
}

// Returns how far to move the panel from the canvas centre, upwards being positive. Take a canvas
// of 1920, a panel of 600, gap 40, margin 60 and an object from 700 to 1000. The centred panel
// spans 660 to 1260 and overlaps, so its lower edge goes to 1040 and the result is 380.
float DialogBaseProgram::ClearOffset(float height, float gap, float margin) const {
  if (!gKeepClearOf || !gKeepClearOf->ActiveInHierarchy()) return 0;
  const float canvasHeight = engine::Ui::CanvasHeight();
  const engine::Rect clear = engine::Ui::CanvasRect(*gKeepClearOf);
  const float centre = canvasHeight * 0.5f;
  // The gap counts as part of the object, but a panel exactly one gap away does not overlap.
  const bool overlaps = centre - height * 0.5f < clear.y + clear.h + gap && centre + height * 0.5f > clear.y - gap;
  if (!overlaps) return 0;
  // Above it first (the picture's place), else below it; when neither has room the
  // panel stays centred.
  const float aboveBottom = clear.y + clear.h + gap;
  if (aboveBottom + height <= canvasHeight - margin) return aboveBottom + height * 0.5f - centre;
  const float belowTop = clear.y - gap;
  // With the same panel and an object from 1000 to 1600 there is no room above. The panel's top
  // then goes to 960, its lower edge to 360, and the result is -300.
  if (belowTop - height >= margin) return belowTop - height * 0.5f - centre;
  return 0;
}

// Leaves the tag in place, so it still names the dialog just closed. The flag of the drawn dialog
// is not touched either.
void DialogBaseProgram::Hide() {
  if (gPanelImageComp) gPanelImageComp->SetEnabled(false);
  if (gDialog) gDialog->SetActive(false);
}

void DialogBaseProgram::ShowOnGUI(const std::string& pTitle, const std::string& pMessage,
                                  const std::string& pGuiDialogButtonStrings, const std::string& pDialogWhich,
                                  float pDialogWidthScale, float pDialogContentHeight) {
  const auto width = static_cast<float>(engine::Screen::Width());
  const auto height = static_cast<float>(engine::Screen::Height());
  gDialogWhich = pDialogWhich;
  gGuiDialogTitle = pTitle;
  gGuiDialogMessage = pMessage;
  gGuiDialogWidth = width * pDialogWidthScale;
  gGuiDialogTitleHeight = height * CommonLib::gGuiDialogTitleHeightScale;
  gGuiDialogContentHeight = height * pDialogContentHeight;
  gGuiDialogButtonHeight = height * CommonLib::gGuiDialogButtonHeightScale;
  gGuiDialogStartX = (width - gGuiDialogWidth) * 0.5f;
  // Centres the three strips as one block. With title and button fractions of 0.1 and content 0.3,
  // a height of 1920 leaves 960, so the block starts at 480.
  gGuiDialogStartY = (height - gGuiDialogContentHeight - height * CommonLib::gGuiDialogTitleHeightScale -
                      height * CommonLib::gGuiDialogButtonHeightScale) *
                     0.5f;
  // The empty case is handled apart because splitting an empty string would yield one blank
  // caption instead of none.
  if (!pGuiDialogButtonStrings.empty()) {
    gGuiDialogButtonStringArr = SplitButtonCaptions(pGuiDialogButtonStrings);
  } else {
    gGuiDialogButtonStringArr.reset();
  }
  if (gPanelImageComp) gPanelImageComp->SetEnabled(true);
  gGuiDialogIsShow = true;
}

// Clears only the flag and the background. The texts stay stored but are neither drawn nor
// reported while the flag is off.
void DialogBaseProgram::HideOnGUI() {
  if (gPanelImageComp) gPanelImageComp->SetEnabled(false);
  gGuiDialogIsShow = false;
}

// Closes the scene dialog only. The tag survives Hide, so code running after this can still tell
// which dialog was answered.
void DialogBaseProgram::OkButtonProcess(engine::AudioSource* pButtonClickAudio) {
  CommonLib::PlaySoundEffect(pButtonClickAudio);
  Hide();
}

void DialogBaseProgram::YesButtonProcess(engine::AudioSource* pButtonClickAudio) {
  CommonLib::PlaySoundEffect(pButtonClickAudio);
  Hide();
}

void DialogBaseProgram::NoButtonProcess(engine::AudioSource* pButtonClickAudio) {
  CommonLib::PlaySoundEffect(pButtonClickAudio);
  Hide();
}

// Enter confirms through OK or, failing that, Yes; No is never pressed this way. The first of the
// two that is active ends the loop, whether or not the key was down.
void DialogBaseProgram::Update() {
  if (!IsOpen()) return;
  for (engine::GameObject* confirm : {gDialogOkButton, gDialogYesButton}) {
    if (!confirm || !confirm->ActiveSelf()) continue;
    auto* button = confirm->GetComponentInChildren<engine::Button>();
    // The button is tested before the key, so the key is not asked for when there is nothing to
    // click.
    if (button && engine::Input::TakeKey(engine::Key::Enter)) button->Click();
    return;
  }
}

void DialogBaseProgram::OnGUI() {
  if (!gGuiDialogIsShow) return;
  const engine::GuiSkin& skin = engine::Gui::Skin();
  // The three styles are made on the first draw and kept in CommonLib, so every dialog shares them
  // and they keep the font sizes of that moment. At a scale of 0.5 the title gets size 32 and the
  // message 28. They must exist before the boxes below dereference them.
  if (!CommonLib::gGuiDialogCustomTitleStyle)
    CommonLib::gGuiDialogCustomTitleStyle = MakeStyle(skin.box, engine::TextAnchor::MiddleCenter, gScreenScale * 64,
                                                      {0, 168.0f / 255.0f, 1, 1}, false);
  if (!CommonLib::gGuiDialogCustomContentTextStyle)
    CommonLib::gGuiDialogCustomContentTextStyle =
        MakeStyle(skin.box, engine::TextAnchor::MiddleLeft, gScreenScale * 56, engine::Color::White(), true);
  if (!CommonLib::gGuiDialogCustomButtonTextStyle)
    CommonLib::gGuiDialogCustomButtonTextStyle =
        MakeStyle(skin.button, engine::TextAnchor::MiddleCenter, gScreenScale * 52, engine::Color::White(), false);
  engine::Gui::Box({gGuiDialogStartX, gGuiDialogStartY, gGuiDialogWidth, gGuiDialogTitleHeight}, gGuiDialogTitle,
                   *CommonLib::gGuiDialogCustomTitleStyle);
  // A content height of zero gives a dialog of the title alone.
  if (gGuiDialogContentHeight > 0)
    engine::Gui::Box({gGuiDialogStartX, gGuiDialogStartY + gGuiDialogTitleHeight, gGuiDialogWidth, gGuiDialogContentHeight},
                     gGuiDialogMessage, *CommonLib::gGuiDialogCustomContentTextStyle);
}

// The scene dialog wins when both are open: its texts and buttons are reported, and the drawn one
// shows only in guiOpen. With neither open, the texts and buttons stay at their defaults, but the
// tag is still filled in.
engine::DialogReport DialogBaseProgram::ReportDialog() const {
  engine::DialogReport report;
  report.tag = gDialogWhich;
  report.guiOpen = gGuiDialogIsShow;
  report.open = gDialog && gDialog->ActiveInHierarchy();
  if (report.open) {
    const engine::GameObject* ribbon = gDialog->FindChild("Ribbon");
    // An untitled opening hides the ribbon without clearing its label, so the old title must not
    // be reported.
    if (ribbon && ribbon->ActiveSelf()) report.title = LabelOf(gDialog->FindChild("Ribbon/Text"));
    report.message = LabelOf(gDialog->FindChild("Text"));
    if (gDialogOkButton && gDialogOkButton->ActiveSelf()) report.buttons.push_back("OK");
    if (gDialogYesButton && gDialogYesButton->ActiveSelf()) report.buttons.push_back("Yes");
    if (gDialogNoButton && gDialogNoButton->ActiveSelf()) report.buttons.push_back("No");
    report.loading = gLoadingImage && gLoadingImage->ActiveSelf();
  } else if (gGuiDialogIsShow) {
    report.title = gGuiDialogTitle;
    report.message = gGuiDialogMessage;
    if (gGuiDialogButtonStringArr) report.buttons = *gGuiDialogButtonStringArr;
  }
  return report;
}

void DialogBaseProgram::InspectFields(engine::FieldWriter& out) const {
  out.Field("gDialogWhich", gDialogWhich);
  out.Field("gGuiDialogIsShow", gGuiDialogIsShow);
  out.Field("gGuiDialogTitle", gGuiDialogTitle);
  out.Field("gGuiDialogMessage", gGuiDialogMessage);
  // A dialog without captions is written as an empty list.
  out.Field("gGuiDialogButtonStringArr", gGuiDialogButtonStringArr.value_or(std::vector<std::string>{}));
  out.Field("gGuiDialogWidth", gGuiDialogWidth);
  out.Field("gGuiDialogTitleHeight", gGuiDialogTitleHeight);
  out.Field("gGuiDialogContentHeight", gGuiDialogContentHeight);
  out.Field("gGuiDialogButtonHeight", gGuiDialogButtonHeight);
  out.Field("gGuiDialogStartX", gGuiDialogStartX);
  out.Field("gGuiDialogStartY", gGuiDialogStartY);
  out.Field("gScreenScale", gScreenScale);
  out.Field("gScreenBaseWidth", gScreenBaseWidth);
}

void DialogBaseProgram::RemapReferences(const engine::ObjectMap& map) {
  // Takes the pointer by reference so that the assignment changes the member itself. A pointer
  // that is not in the map keeps its value.
  auto remap = [&](engine::GameObject*& p) {
    if (auto it = map.find(p); it != map.end()) p = it->second;
  };
  remap(gDialog);
  remap(gDialogOkButton);
  remap(gDialogYesButton);
  remap(gDialogNoButton);
  remap(gLoadingImage);
  remap(gKeepClearOf);
}
