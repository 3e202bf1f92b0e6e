/*
 * Runs the colour dialog for one fixed text of a page. The constructor lays out a label, a colour
 * button starting at black and OK and Cancel, and cmdColor_Click lets PickInto change that
 * button's colour. cmdOK_Click finds the FIXED_TEXT element of the dialog's slot, writes its COLOR
 * and recolours the label when it is loaded, then marks the document changed and unloads.
 * ShowColor creates the dialog, shows it modally and unloads it if it is still loaded.
 */
#include "decor/frm_color.h"

#include <QPointer>

#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "overview/page_model.h"
#include "platform/vb_error.h"

namespace decor {

namespace {
constexpr int kFixedTexts = 45;  // fixed-text perPage a page
}

frmColor::frmColor(int fixedTextSlot) : Form(QStringLiteral("frmColor")), slot_(fixedTextSlot) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 3375, 1815);
  vb::ContainerWidget* c = Client();
  frmClr = new vb::Frame("frmClr", c);
  frmClr->Move(120, 120, 3135, 975);
  lblColor = new vb::Label("lblColor", frmClr);
  lblColor->Move(240, 360, 2175, 375);
  lblColor->WordWrap(true);
  cmdColor = new ColorButton("cmdColor", frmClr, 0x000000);
  cmdColor->Move(2640, 360, 375, 315);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(120, 1320, 1335, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(1920, 1320, 1335, 375);
  cmdColor->Events().Click = [this](int) { cmdColor_Click(); };
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmColor::Form_Load() {
  vb::Trap t("frmColor:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(tt.frmColor_Me_Caption);
    lblColor->Caption(tt.frmColor_lblColor_Caption);
    cmdOK->Caption(tt.frmColor_cmdOK_Caption);
    cmdCancel->Caption(tt.frmColor_cmdCancel_Caption);
    cmdColor->ToolTipText(tt.frmColor_cmdColor_ToolTipText);
  });
}

void frmColor::cmdColor_Click() {
  vb::Trap t("frmColor:cmdColor_Click");
  t(1, [&] { PickInto(*cmdColor); });
}

void frmColor::cmdOK_Click() {
  vb::Trap t("frmColor:cmdOK_Click");
  const int i = slot_;
  const int32_t colour = cmdColor->BackColor();
  // The fixed text's element of the document; its label is coloured only with it, so
  // the screen never shows a colour the album does not hold.
  vb::XmlNode element;
  t(2, [&] {
    // Slots are numbered from 1; a lower slot leaves the element empty, so nothing is written.
    if (i < 1) return;
    // Slot i picks child (i-1)/45 of the root, counted from 0, and within it the ((i-1)%45+1)-th
    // FIXED_TEXT; slot 47 gives child 1, second fixed text.
    const vb::XmlNode page = album::Album().oDOM.root().child((i - 1) / kFixedTexts);
    if (!page) return;
    int n = 0;
    for (vb::XmlNode e : page.children(QStringLiteral("FIXED_TEXT")))
      if (++n == (i - 1) % kFixedTexts + 1) {
        element = e;
        break;
      }
  });
  if (element) {
    t(1, [&] {
      overview::PageModel& m = overview::Model();
      // Only a label that is loaded is recoloured; the document is written regardless.
      if (m.ftxtPage.IsLoaded(i)) m.ftxtPage(i).ForeColor(colour);
    });
    t(3, [&] { element.setAttr(QStringLiteral("COLOR"), VB2RGB(colour)); });
  }
  // DOMChanged is called even when no element was found and nothing changed.
  album::DOMChanged();
  t(5, [&] { Unload(); });
}

void frmColor::cmdCancel_Click() {
  vb::Trap t("frmColor:cmdCancel_Click");
  t(1, [&] { Unload(); });
}

void ShowColor(int curFixTxtIndex) {
  QPointer<frmColor> f = new frmColor(curFixTxtIndex);
  f->Load();
  f->Show(vb::vbModal);
  if (f && !f->Unloaded()) f->Unload();
}

}  // namespace decor
