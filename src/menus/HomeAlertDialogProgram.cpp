/*
 * Adds a four-row app-options menu to the base dialog and passes a Yes press on to the home
 * scene's controller. ShowOnGUI works out the row height and start position when the options open;
 * OnGUI then draws the card, the base dialog and the rows from those shared base members. Pressing
 * a row acts and hides the dialog. ReportDialog gives the same four captions, in the same order.
 */
#include "src/menus/HomeAlertDialogProgram.h"

#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/menus/HomeSceneProgram.h"
#include "src/settings/BuildSettings.h"
#include "src/ui/LocalText.h"

namespace {

// The purpose tag that switches this menu on; a dialog shown with another tag keeps the base
// layout, drawing and report.
constexpr const char* kAppOption = "AppOption";
// The four rows of the app-options dialog, each this share of the screen height.
constexpr float kAppOptionRowHeightScale = 0.09f;
constexpr int kAppOptionRows = 4;

}  // namespace

// gMainProgram stays null when the object is missing, so YesButtonProcess tests it before use.
void HomeAlertDialogProgram::FindObjectsAndComponents() {
  DialogBaseProgram::FindObjectsAndComponents();
  if (auto* object = engine::SceneManager::Current().Find("MainProgramObj"))
    gMainProgram = object->GetComponent<HomeSceneProgram>();
}

void HomeAlertDialogProgram::InitialData() {
  gShareText = LocalText("Share app", "分享 app", "分享 app");
  gUrlText = LocalText("Url", "网址", "網址");
  gShareButtonText = LocalText("Share app", "分享 app", "分享 app");
  gRankButtonText = LocalText("Rank app", "评价 app", "評價 app");
  gMoreAppButtonText = LocalText("More app", "更多 app", "更多 app");
}

// The base call comes first, so that the row height and start position set below replace its own
// for the app options.
void HomeAlertDialogProgram::ShowOnGUI(const std::string& pTitle, const std::string& pMessage,
                                       const std::string& pGuiDialogButtonStrings, const std::string& pDialogWhich,
                                       float pDialogWidthScale, float pDialogContentHeight) {
  DialogBaseProgram::ShowOnGUI(pTitle, pMessage, pGuiDialogButtonStrings, pDialogWhich, pDialogWidthScale,
                               pDialogContentHeight);
  if (pDialogWhich != kAppOption) return;
  const auto height = static_cast<float>(engine::Screen::Height());
  CommonLib::gGuiDialogButtonHeightScale = kAppOptionRowHeightScale;
  gGuiDialogButtonHeight = height * kAppOptionRowHeightScale;
  // Centres title, content and rows together. With a height of 2000, content of 200, a title of
  // 100 and rows of 4 x 180 = 720, 980 is left over, so the dialog starts at 490 with the same gap
  // below.
  gGuiDialogStartY = (height - gGuiDialogContentHeight - height * CommonLib::gGuiDialogTitleHeightScale -
                      kAppOptionRows * height * kAppOptionRowHeightScale) *
                     0.5f;
}

// UnlockProcess checks the balance again and does nothing once the banner is removed, so a second
// Yes does not charge twice.
void HomeAlertDialogProgram::YesButtonProcess(engine::AudioSource* pButtonClickAudio) {
  DialogBaseProgram::YesButtonProcess(pButtonClickAudio);
  if (gMainProgram) gMainProgram->UnlockProcess();
}

void HomeAlertDialogProgram::OnGUI() {
  // The button array is tested as well, because its size and first entry are read below.
  const bool appOption = gGuiDialogIsShow && gDialogWhich == kAppOption && gGuiDialogButtonStringArr;
  if (appOption) {
    // One opaque card under the title and the rows, so that the home screen does not show
    // through them.
    engine::GuiStyle card = engine::Gui::Skin().box;
    card.background = engine::Color::Hex(0x1E2A3A);
    card.cornerRadius = 36;
    // The card reaches 18 past the dialog on each side, hence twice the pad in width and height.
    // It is drawn before the base dialog so that it lies underneath.
    const float pad = 18;
    engine::Gui::Box({gGuiDialogStartX - pad, gGuiDialogStartY - pad, gGuiDialogWidth + 2 * pad,
                      gGuiDialogTitleHeight + gGuiDialogContentHeight + kAppOptionRows * gGuiDialogButtonHeight + 2 * pad},
                     "", card);
  }
  DialogBaseProgram::OnGUI();
  if (!appOption) return;
  engine::Gui::SetBackgroundColor({1, 235.0f / 255.0f, 4.0f / 255.0f, 1});
  // The button style with a light face, which the yellow tint turns yellow, and dark
  // captions that read on it.
  engine::GuiStyle style = *CommonLib::gGuiDialogCustomButtonTextStyle;
  style.background = engine::Color::White();
  style.hoverBackground = engine::Color::Hex(0xF2F2F2);
  style.pressedBackground = engine::Color::Hex(0xD9D9D9);
  style.textColor = engine::Color::Hex(0x2B2B2B);
  style.cornerRadius = 24;
  // The width is shared among the button strings given: a dialog 900 wide has rows of 900 with one
  // string, but 300 with three.
  const float width = gGuiDialogWidth / static_cast<float>(gGuiDialogButtonStringArr->size());
  // Rows stack below title and content. In the example of ShowOnGUI, row 0 starts at 490 + 100 +
  // 200 = 790 and row 3 at 1330, ending at 1510.
  auto row = [&](int k) {
    return engine::Rect{gGuiDialogStartX,
                        gGuiDialogStartY + gGuiDialogTitleHeight + gGuiDialogContentHeight +
                            static_cast<float>(k) * gGuiDialogButtonHeight,
                        width, gGuiDialogButtonHeight};
  };
  const std::string& close = gGuiDialogButtonStringArr->front();
  // The chain handles at most one press per pass, and the rows after a pressed one are not drawn
  // in that pass.
  if (engine::Gui::Button(row(0), gShareButtonText, style)) {
    ShareApp();
    HideOnGUI();
  } else if (engine::Gui::Button(row(1), gRankButtonText, style)) {
    engine::Device::Get().OpenUrl(BuildSettings::gStoreDetailsLink + BuildSettings::gApplicationId);
    HideOnGUI();
  } else if (engine::Gui::Button(row(2), gMoreAppButtonText, style)) {
    engine::Device::Get().OpenUrl(BuildSettings::gStorePublisherSearchLink + BuildSettings::gPublisherName);
    HideOnGUI();
  } else if (engine::Gui::Button(row(3), close, style)) {
    HideOnGUI();
  }
}

engine::DialogReport HomeAlertDialogProgram::ReportDialog() const {
  engine::DialogReport report = DialogBaseProgram::ReportDialog();
  // Only the GUI form of the dialog gets the four captions; while the panel is open, the base
  // report stands.
  if (report.guiOpen && !report.open && gDialogWhich == kAppOption && gGuiDialogButtonStringArr)
    report.buttons = {gShareButtonText, gRankButtonText, gMoreAppButtonText, gGuiDialogButtonStringArr->front()};
  return report;
}

void HomeAlertDialogProgram::ShareApp() {
  engine::ShareRequest request;
  request.subject = gShareText;
  // In English this reads "Share app, Url:", with the store link and application id on the next
  // line.
  request.text = gShareText + ", " + gUrlText + ":\n" + BuildSettings::gStoreWebPageLink + BuildSettings::gApplicationId;
  request.chooser = gShareText;
  request.copiedNotice = LocalText("Copied to the clipboard", "已复制到剪贴板", "已複製到剪貼簿");
  engine::Device::Get().ShareText(request);
}

void HomeAlertDialogProgram::InspectFields(engine::FieldWriter& out) const {
  DialogBaseProgram::InspectFields(out);
  out.Field("gShareText", gShareText);
  out.Field("gUrlText", gUrlText);
  out.Field("gShareButtonText", gShareButtonText);
  out.Field("gRankButtonText", gRankButtonText);
  out.Field("gMoreAppButtonText", gMoreAppButtonText);
}
