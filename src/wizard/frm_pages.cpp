/*
 * frmPages lets the user add leaves to the open album or remove leaves from it. Form_Load asks
 * PagesDialogChoice which of the two options the product's sides, format, cover type and page
 * count allow, and which one starts selected. OK carries out the chosen, enabled action with the
 * step that PagesStep gives and reports the result through change.
 */
#include "wizard/frm_pages.h"

#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "platform/vb_error.h"
#include "wizard/step_form.h"
#include "wizard/wizard_rules.h"

namespace wizard {

frmPages::frmPages() : Form(QStringLiteral("frmPages")) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 4200, 2295);
  vb::ContainerWidget* c = Client();
  frmChangePage = MakeFrame(c, "frmChangePage", 120, 120, 3960, 1455);
  optChangePages = MakeOptions(frmChangePage, "optChangePages", {360, 840}, 120, 3720, 375);
  // Adding starts selected; Form_Load may switch the selection to removing.
  optChangePages[0]->Value(true);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(720, 1800, 1215, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(2280, 1800, 1215, 375);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmPages::Form_Load() {
  vb::Trap t("frmPages:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] {
    Icon(QStringLiteral("icon32.ico"));
    Caption(tt.frmPages_Me_Caption);
    frmChangePage->Caption(tt.frmPages_frmChangePage_Caption);
    optChangePages[0]->Caption(tt.frmPages_optChangePages0_Caption);
    optChangePages[1]->Caption(tt.frmPages_optChangePages1_Caption);
    cmdOK->Caption(tt.frmPages_cmdOK_Caption);
    cmdCancel->Caption(tt.frmPages_cmdCancel_Caption);
  });
  t(2, [&] {
    const album::ProductSpecs& p = album::Product();
    // The product's sides, format and page count and the album's cover type decide which options
    // are enabled and whether removing starts selected.
    const PagesChoice c =
        PagesDialogChoice(p.SingleSided, p.AlbumFormat, album::Album().CoverType, p.PageCount);
    optChangePages[0]->Enabled(c.addEnabled);
    optChangePages[1]->Enabled(c.removeEnabled);
    if (c.removeSelected) optChangePages[1]->Value(true);
  });
}

void frmPages::cmdOK_Click() {
  vb::Trap t("frmPages:cmdOK_Click");
  t(1, [&] {
    const int step = PagesStep(album::Product().SingleSided);
    PagesChange done;
    // An option acts only when it is both selected and enabled. For example, if adding is selected
    // but disabled, nothing changes and done stays default.
    if (optChangePages[0]->Value() && optChangePages[0]->Enabled())
      done.added = album::AddPages(step);
    else if (optChangePages[1]->Value() && optChangePages[1]->Enabled())
      done.removed = album::DeletePages(step);
    // The caller is told only when it set change; a default done is still written when nothing was
    // done.
    if (change) *change = done;
  });
  t(3, [&] { Unload(); });
}

void frmPages::cmdCancel_Click() {
  vb::Trap t("frmPages:cmdCancel_Click");
  // Cancel unloads without writing change, so the caller's PagesChange keeps whatever it held.
  t(1, [&] { Unload(); });
}

}  // namespace wizard
