// Menu and toolbar commands other than the File menu's album commands, and the
// keyboard.

#include <QAction>

#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/web_requests.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "events/element_events.h"
#include "mainform/album_answers.h"
#include "overview/overview.h"
#include "picture/batch_fill.h"
#include "placement/coord_panel.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/album_commands.h"
#include "shell/frm_about.h"
#include "shell/frm_brenvix.h"
#include "shell/frm_quickstart.h"
#include "shell/frm_settings.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "styles/frm_style_standard.h"
#include "styles/style_strip.h"
#include "wizard/wizard.h"

namespace shell {

namespace {
// Address of the help and price pages of the "product" edition.
constexpr const char* kProductSite = "http://www.albumstudio.example/";

// Returns the site page for the interface language: the Dutch page for "nl" and the French one for
// "fr", in any letter case. Any other language gets an empty string, which both callers take as
// nothing to open.
QString ProductPage(const QString& nl, const QString& fr) {
  const QString lang = LanguageCode().toLower();
  if (lang == "nl") return kProductSite + nl;
  if (lang == "fr") return kProductSite + fr;
  return {};
}
}  // namespace

void frmBrenvix::Toolbar1_ButtonClick(int index) {
  using F = frmBrenvix;
  // The chosen command is kept as a member pointer so that the window's own commands share the
  // enabled check and RunCommand below. Indexes with no case, such as 5 and 9, return at once.
  void (F::*cmd)() = nullptr;
  switch (index) {
    case 1:
      cmd = &F::mnuQuickstart_Click;
      break;
    case 2:
      cmd = &F::mnuNew_Click;
      break;
    case 3:
      cmd = &F::mnuOpen_Click;
      break;
    case 4:
      cmd = &F::mnuSave_Click;
      break;
    case 6:
      RunCommand(picture::mnuBatch1_Click);
      return;
    case 7:
      RunCommand(picture::mnuBatch2_Click);
      return;
    case 8:
      cmd = &F::mnuSettings_Click;
      break;
    case 10:
      cmd = &F::mnuOrderInternet_Click;
      break;
    case 11:
      cmd = &F::mnuOrderCD_Click;
      break;
    default:
      return;
  }
  // A disabled button runs nothing, whoever calls.
  if (QAction* b = ToolButton(index); b && !b->isEnabled()) return;
  RunCommand([this, cmd] { (this->*cmd)(); });
}

void frmBrenvix::mnuRefresh_Click() {
  vb::Trap t("frmBrenvix:mnuRefresh_Click");
  t(1, [&] { Browser().CreatePicThumbs(CurrentFolder()); });
}

void frmBrenvix::mnuChangePages_Click() {
  vb::Trap t("frmBrenvix:mnuChangePages_Click");
  if (mainform::RefuseWhileEditorOpen()) return;
  t(1, [&] {
    // Only album codes that fit the product's album format may change their pages; any other album
    // makes the command do nothing. The dialog's added and removed pages are each shown only when
    // there are any.
    if (!album::IsAlbumCode(album::Album().PageType, album::Product().AlbumFormat)) return;
    const wizard::PagesChange change = wizard::ShowPages();
    if (change.added.any()) ShowPagesAdded(change.added);
    if (change.removed.any()) ShowPagesRemoved(change.removed);
  });
}

void frmBrenvix::mnuChangeBackgrounds_Click() {
  vb::Trap t("frmBrenvix:mnuChangeBackgrounds_Click");
  // Both background commands open the same dialog. BGForAll is set to true here and to false in
  // mnuChangeBackground_Click, outside the trapped step, so it matches the flag passed to
  // ShowBackground.
  Shell().BGForAll = true;
  t(2, [&] { decor::ShowBackground(true); });
}

void frmBrenvix::mnuChangeBackground_Click() {
  vb::Trap t("frmBrenvix:mnuChangeBackground_Click");
  Shell().BGForAll = false;
  t(2, [&] { decor::ShowBackground(false); });
}

void frmBrenvix::mnuChangeBorders_Click() {
  vb::Trap t("frmBrenvix:mnuChangeBorders_Click");
  Shell().BorderForAll = true;
  t(2, [&] { decor::ShowBorder(true, placement::Cur().CurPicIndex); });
}

void frmBrenvix::mnuStandardStyle_Click() {
  vb::Trap t("frmBrenvix:mnuStandardStyle_Click");
  if (mainform::RefuseWhileEditorOpen()) return;
  t(1, [&] { styles::ShowStyleStandard(); });
}

void frmBrenvix::mnuWizard_Click() {
  vb::Trap t("frmBrenvix:mnuWizard_Click");
  t(1, [&] { wizard::ShowWizard(WizardCalls()); });
}

void frmBrenvix::mnuThumbnails_Click() {
  vb::Trap t("frmBrenvix:mnuThumbnails_Click");
  // The setting is flipped first because picResize_Resize reads Run().ShowThumbnails to show or
  // hide FT1, the thumbnails, the splitters and picResize. The menu check and the stored setting
  // follow the new value.
  Run().ShowThumbnails = !Run().ShowThumbnails;
  mnu("mnuThumbnails")->setChecked(Run().ShowThumbnails);
  t(2, [&] { StoreBool(Settings(), "Thumbnails", Run().ShowThumbnails); });
  t(3, [&] { picResize_Resize(); });
}

void frmBrenvix::mnuStyles_Click() {
  vb::Trap t("frmBrenvix:mnuStyles_Click");
  Run().ShowStyles = !Run().ShowStyles;
  mnu("mnuStyles")->setChecked(Run().ShowStyles);
  t(2, [&] { StoreBool(Settings(), "Styles", Run().ShowStyles); });
  // The tab switch decides the strip's visibility; hiding it here keeps the menu's promise.
  t(3, [&] {
    // picResize_Resize only ever shows picStyles, and only when no page is shown large and
    // ShowStyles is on; it never hides it. Without this line the strip would stay visible after
    // being unchecked.
    if (!Run().ShowStyles) picStyles->hide();
    picResize_Resize();
  });
}

void frmBrenvix::mnuDwnldBackgrounds_Click() {
  vb::Trap t("frmBrenvix:mnuDwnldBackgrounds_Click");
  t(1, [&] { OpenBrowser(Txt("modGlobal", "sURLDLBackgrounds")); });
}

void frmBrenvix::mnuDwnldStyles_Click() {
  vb::Trap t("frmBrenvix:mnuDwnldStyles_Click");
  t(1, [&] { OpenBrowser(Txt("modGlobal", "sURLDLStyles")); });
}

void frmBrenvix::mnuSettings_Click() {
  vb::Trap t("frmBrenvix:mnuSettings_Click");
  t(1, [&] { ShowSettingsDialog(); });
}

void frmBrenvix::mnuQuickstart_Click() {
  vb::Trap t("frmBrenvix:mnuQuickstart_Click");
  t(1, [&] { ShowQuickstart(); });
}

void frmBrenvix::mnuSite_Click() {
  vb::Trap t("frmBrenvix:mnuSite_Click");
  t(1, [&] {
    const QString partner = PartnerCode();
    // The "product" partner gets the language page, for example help.htm in Dutch. Every other
    // partner's site is its own "sSite" text. An empty address opens nothing.
    const QString url = partner == "product" ? ProductPage("help.htm", "aide.htm") : Txt(partner, "sSite");
    if (!url.isEmpty()) OpenBrowser(url);
  });
}

void frmBrenvix::mnuPrices_Click() {
  vb::Trap t("frmBrenvix:mnuPrices_Click");
  t(1, [&] {
    if (PartnerCode() != "product") return;
    const QString url = ProductPage("lang/nl/prijzen.htm", "lang/fr/prijzen.htm");
    if (!url.isEmpty()) OpenBrowser(url);
  });
}

void frmBrenvix::mnuAbout_Click() {
  // Runs through Trap::Quiet, as Form_Resize does, so a failure is not reported.
  vb::Trap::Quiet([] { ShowAboutBox(); });
}

void frmBrenvix::mnuChangeCoord_Click(const QString& field) {
  ChangeCoord(field);
}

void frmBrenvix::ChangeCoord(const QString& field) {
  vb::Trap t("frmBrenvix:ChangeCoord");
  QString answer;
  // The prompt's text key is "Change" plus the field, so "Width" reads "ChangeWidth", and the
  // current coordinate is offered as the default. An empty answer, from a cancel or a cleared box,
  // leaves the coordinate untouched.
  t(2, [&] {
    answer =
        vb::prompts().InputBox(Txt("frmBrenvix", "Change" + field), AppName(), placement::CoordText(field));
  });
  if (!answer.isEmpty()) t(3, [&] { placement::SetCoordText(field, answer); });
}

void frmBrenvix::mnuShowCoords_Click() {
  // The held text and the ratio row are hidden before the panel shows. Hiding the coordinates
  // brings back only the held text, so the ratio row stays hidden.
  placement::SetHeldTextVisible(false);
  placement::SetRatioRowVisible(false);
  placement::ShowCoordPanel();
}

void frmBrenvix::mnuHideCoords_Click() {
  placement::HideCoordPanel();
  placement::SetHeldTextVisible(true);
}

void frmBrenvix::mnuMoveFigure_Click() {
  vb::Trap t("frmBrenvix:mnuMoveFigure_Click");
  t(1, [&] {
    // Does what a double-click on the current picture does: the rotated picture's handler when the
    // index lies in the rotation array, otherwise the page picture's handler. mnuMoveText_Click
    // dispatches the same way for texts.
    const int i = placement::Cur().CurPicIndex;
    if (IndexInArrayPicRot(int16_t(i)))
      events::picPageRot_DblClick(i);
    else
      events::frmPicPage_DblClick(i);
  });
}

void frmBrenvix::mnuMoveText_Click() {
  vb::Trap t("frmBrenvix:mnuMoveText_Click");
  t(1, [&] {
    const int i = placement::Cur().CurTxtIndex;
    if (IndexInArrayTxt(int16_t(i)))
      events::txtPage_DblClick(i);
    else
      events::frmTxtPage_DblClick(i);
  });
}

void frmBrenvix::Form_KeyDown(int& KeyCode, int) {
  vb::Trap t("frmBrenvix:Form_KeyDown");
  if (IsBusy() || unloading_) return;  // no command starts while another is under way
  const int dx = vb::TwipsPerPixelX, dy = vb::TwipsPerPixelY;
  // Codes 33 to 36 take the overview to the previous, next, last and first page. Codes 37 to 40
  // nudge the edit frame by one pixel's worth of twips.
  switch (KeyCode) {
    case 33:
      t(1, [&] { overview::PreviousPage(); });
      break;
    case 34:
      t(2, [&] { overview::NextPage(); });
      break;
    case 35:
      t(3, [&] { overview::LastPage(); });
      break;
    case 36:
      t(4, [&] { overview::FirstPage(); });
      break;
    case 37:
    case 38:
    case 39:
    case 40: {
      // With an empty picDynTag the nudge codes do nothing. Code 37 gives (-dx, 0), 39 gives (dx,
      // 0), 38 gives (0, -dy) and 40 gives (0, dy).
      if (placement::picDynTag().isEmpty()) break;
      t(5, [&] {
        placement::NudgeEditFrame(KeyCode == 37   ? -dx
                                  : KeyCode == 39 ? dx
                                                  : 0,
                                  KeyCode == 38   ? -dy
                                  : KeyCode == 40 ? dy
                                                  : 0);
      });
      // Runs after the nudge, so it works from the frame's new place.
      t(6, [&] { placement::GetWidthHeight(); });
      break;
    }
    default:
      break;
  }
}

}  // namespace shell
