/*
 * Carries out a text box's pop-up commands on the current text slot. Slot numbers run page by
 * page, TxtSlots to a page. Each command changes the page's TEXT element (geometry in page units,
 * ROTATION, text) and the slot's control (twips) together, then marks the album changed. Turning
 * goes through QuarterTurn for the new angle and TurnTo for the new rectangle, and Turn applies
 * both to box, Tag and element.
 */
#include "text/text_commands.h"

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/control_copy.h"
#include "overview/page_model.h"
#include "overview/rotated_text.h"
#include "pageview/display_scale.h"
#include "pageview/page_view.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/forms/forms.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "text/frm_text_processor.h"
#include "text/text_box.h"
#include "text/text_import.h"

namespace text {

namespace {

overview::PageModel& M() {
  return overview::Model();
}

int Cur() {
  return placement::Cur().CurTxtIndex;
}

// The control a slot shows: its drawn box, else its placeholder.
vb::Control& BoxOf(int i) {
  if (IndexInArrayTxt(int16_t(i))) return M().txtPage[i];
  return M().frmTxtPage[i];
}

// LEFT, TOP, WIDTH and HEIGHT of text slot i's element from its control, in page units
// at the scale of the slot's page (unchanged while no scale is known).
void WriteGeometry(vb::XmlNode& e, const vb::Control& c, int i) {
  const int page = album::PageOfSlot(i, album::TxtSlots());
  // A zero, negative or NaN scale leaves the element's geometry as it was.
  if (!(album::TwipsPerUnit(page) > 0)) return;
  e.setAttr("LEFT", album::TwipsToPageUnits(c.Left(), page));
  e.setAttr("TOP", album::TwipsToPageUnits(c.Top(), page));
  e.setAttr("WIDTH", album::TwipsToPageUnits(c.Width(), page));
  e.setAttr("HEIGHT", album::TwipsToPageUnits(c.Height(), page));
}

vb::ContainerWidget* PageFrame() {
  return &M().frmPage[album::Album().CurPage];
}

void Turn(bool clockwise, const QString& proc) {
  vb::Trap t(proc);
  const int i = Cur();
  vb::XmlNode e;
  t(1, [&] { e = TextElement(i); });
  TurnedBox turned;
  const bool drawn = IndexInArrayTxt(int16_t(i));
  vb::Control& box = BoxOf(i);
  const double L = box.Left(), T = box.Top(), W = box.Width(), H = box.Height();
  t(2, [&] {
    // Worked out first as for a missing ROTATION, then again with the stored angle when there is
    // one.
    turned = QuarterTurn(std::nullopt, clockwise, L, T, W, H);
    const QString rot = e.attr("ROTATION");
    if (!rot.isEmpty()) {
      if (!vb::IsNumeric(rot)) vb::Raise(vb::ErrTypeMismatch);
      turned = QuarterTurn(vb::CInt(vb::Val(rot)), clockwise, L, T, W, H);
    }
  });
  // A ROTATION that is no number: the angle stays 0, the box moves by the row of 0.
  if (t.Failed()) turned = TurnTo(0, clockwise, L, T, W, H);
  t(4, [&] { box.Move(turned.left, turned.top, turned.width, turned.height); });
  t(6, [&] { placement::KeepInPage(box); });
  t(7, [&] {
    if (drawn) {
      vb::PictureBox& b = M().txtPage[i];
      // The region is reset to the whole box, dropping the earlier letter clip, before the text is
      // drawn at the new angle. An empty text leaves the box unclipped.
      vb::SetWindowRgn(&b, vb::RegionBuilder()
                               .AddRect(QRect(0, 0, vb::CLng(b.Width() / vb::TwipsPerPixelX),
                                              vb::CLng(b.Height() / vb::TwipsPerPixelY)))
                               .Build());
      const QString content = FromStoredText(e.text());
      if (!content.isEmpty()) {
        b.Cls();
        overview::DrawRotatedText(b, content, turned.angle, e.attr("HALIGN"));
      }
    } else {
      LayOutline(i);
    }
  });
  t(8, [&] { box.Tag(TagWithAngle(box.Tag(), turned.angle)); });
  t(9, [&] { box.ZOrder(0); });
  // Written after KeepInPage, so the element holds the place the box ended at.
  t(10, [&] { WriteGeometry(e, box, i); });
  t(11, [&] { e.setAttr("ROTATION", turned.angle); });
  t(12, [&] {
    album::DOMChanged();
    pageview::PutHolesLinesOnTop();
  });
}

}  // namespace

// Width and height swap, the new height rounded to whole twips, and the corner moves by the new
// angle's row. With L 1000, T 2000, W 3000 and H 600, a clockwise turn to 0 gives left 4000, top
// 2600, width 600 and height 3000.
TurnedBox TurnTo(int angle, bool clockwise, double L, double T, double W, double H) {
  TurnedBox r;
  r.angle = angle;
  const int d = ((angle % 360) + 360) % 360;
  r.left = L, r.top = T;
  if (angle % 90 != 0) {
    // no row names such an angle: the place stays
  } else if (clockwise) {
    if (d == 0) r.left = L + W, r.top = T + H;
    if (d == 270) r.left = L - H, r.top = T + H;
    if (d == 180) r.left = L - H, r.top = T - W;
    if (d == 90) r.left = L + W, r.top = T - W;
  } else {
    if (d == 0) r.left = L + W, r.top = T - W;
    if (d == 90) r.left = L - H, r.top = T - W;
    if (d == 180) r.left = L - H, r.top = T + H;
    if (d == 270) r.left = L + W, r.top = T + H;
  }
  r.width = H;
  r.height = double(vb::CLng(W));
  return r;
}

TurnedBox QuarterTurn(std::optional<int> angle, bool clockwise, double L, double T, double W, double H) {
  // C++ % keeps the sign, so angles stay within -270..270. For example, 90 turned clockwise gives
  // 0, -180 clockwise gives -270, 270 counter-clockwise gives 0, and a missing angle gives -90 or
  // 90.
  const int a = !angle ? (clockwise ? -90 : 90) : (*angle + (clockwise ? -90 : 90)) % 360;
  return TurnTo(a, clockwise, L, T, W, H);
}

void mnuEditText_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuEditText_Click"));
  const int i = Cur();
  vb::XmlNode e;
  int angle = 0;
  t(1, [&] { e = TextElement(i); });
  t(2, [&] {
    // A missing ROTATION opens the editor at angle 0; a non-numeric one raises a type mismatch.
    const QString rot = e.attr("ROTATION");
    if (!rot.isEmpty()) {
      if (!vb::IsNumeric(rot)) vb::Raise(vb::ErrTypeMismatch);
      angle = vb::CInt(vb::Val(rot));
    }
  });
  t(4, [&] {
    const float zoom = pageview::State().ZoomFactor;
    const bool hasText = !e.text().isEmpty() && IndexInArrayTxt(int16_t(i));
    const vb::Control& box = BoxOf(i);
    // Dividing by the zoom gives the box's size at zoom 1. The drawn box is passed only when the
    // element has text and the slot is drawn; otherwise the editor opens as on an empty box.
    OpenTextEditor(i, vb::CLng(box.Width() / zoom), vb::CLng(box.Height() / zoom), angle,
                   hasText ? &M().txtPage[i] : nullptr);
  });
}

void mnuDeleteText_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDeleteText_Click"));
  const int i = Cur();
  t(1, [&] { TextElement(i).setText(QString()); });
  t(2, [&] { album::DOMChanged(); });
  t(3, [&] { DrawnToPlaceholder(i); });
}

void mnuDeleteTextbox_Click() {
  if (mainform::RefuseWhileEditorOpen()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDeleteTextbox_Click"));
  const int i = Cur(), nSlots = album::TxtSlots();
  const int p = album::PageOfSlot(i, nSlots), k = album::OrdinalOfSlot(i, nSlots);
  vb::XmlNode page;
  int n = 0;
  t(1, [&] {
    page = album::Album().oDOM.root().child(p - 1);
    n = int(page.children("TEXT").size());
  });
  t(2, [&] { page.removeChild(TextElement(i)); });
  t(3, [&] { M().UnloadTextSlot(i); });
  // Later boxes move down a slot, so slot numbers keep matching the elements' order on the page.
  // With n 5 and k 2, slots i+1, i+2 and i+3 are copied into i, i+1 and i+2.
  if (k < n) {
    for (int j = 1; j <= n - k; ++j)
      t(4, [&] {
        if (IndexInArrayTxt(int16_t(i + j)))
          overview::txtPageCopy(i + j, i + j - 1, 0, true);
        else
          overview::frmTxtPageCopy(i + j, i + j - 1, 0, true);
      });
    t(5, [&] {
      // Brings the remaining boxes to the front in ordinal order, passing over ordinal k, then
      // puts the holes lines above them.
      for (int m = 1; m <= n - 1; ++m)
        if (m != k) BoxOf(album::SlotOf(p, m, nSlots)).ZOrder(0);
      pageview::PutHolesLinesOnTop();
    });
  }
  t(6, [&] { album::DOMChanged(); });
}

void mnuCopyTextBox_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuCopyTextBox_Click"));
  const int page = album::Album().CurPage, nSlots = album::TxtSlots();
  if (page == 0) return;
  int fresh = 0;
  // Takes the shown page's first slot with neither a drawn box nor a placeholder: with 10 slots a
  // page, page 3 searches slots 21 to 30.
  for (int i = (page - 1) * nSlots + 1; i <= page * nSlots && !fresh; ++i)
    if (!IndexInArrayTxt(int16_t(i)) && !IndexInArrayFrmTxt(int16_t(i))) fresh = i;
  if (!fresh) {
    vb::MsgBox(
        GetFromINI("frmBrenvix", "MaxTxt1") + QString::number(nSlots) + GetFromINI("frmBrenvix", "MaxTxt2"),
        vb::vbExclamation, Texts().AppName);
    return;
  }
  t(4, [&] { LoadPlaceholder(fresh, PageFrame()); });
  t(5, [&] {
    const vb::Control& src = BoxOf(Cur());
    vb::Frame& f = M().frmTxtPage[fresh];
    // The copy sits 50 twips right of and below the source, at the same size, as an outlined
    // placeholder without text.
    MoveObject(f, vb::CLng(src.Left() + 50), vb::CLng(src.Top() + 50), vb::CLng(src.Width()),
               vb::CLng(src.Height()));
    const QString tag = src.Tag();
    const qsizetype hash = tag.indexOf(QLatin1Char('#'));
    // The Tag keeps align and angle up to the '#' but not the text; a Tag without '#' gives an
    // empty one.
    f.Tag(hash < 0 ? QString() : tag.left(hash + 1));
  });
  t(6, [&] {
    ShowOutline(fresh);
    M().frmTxtPage[fresh].Visible(true);
    M().frmTxtPage[fresh].ZOrder(0);
  });
  vb::XmlDoc scratch;
  vb::XmlNode e;
  t(7, [&] {
    // The element is built in a scratch document with default font and size and centred alignment,
    // then appended as a copy.
    scratch.loadXml(QStringLiteral("<TEXT/>"));
    e = scratch.root();
    WriteGeometry(e, M().frmTxtPage[fresh], fresh);
    const QString app = Texts().AppName;
    e.setAttr("SIZE", DefaultFontSize());
    e.setAttr("FONT", vb::GetSetting(app, "Settings", "Font", "Times New Roman"));
    e.setAttr("COLOR", "");
    e.setAttr("EMPH", "");
    e.setAttr("HALIGN", "CENTER");
    e.setAttr("UNDERLINE", "");
  });
  t(8, [&] {
    QString rot = QStringLiteral("0");
    const vb::XmlNode src = TextElement(Cur());
    const QString r = src.attr("ROTATION");
    // A ROTATION that is empty or reads as 0 is written as "0"; any other is copied as it stands.
    if (!r.isEmpty() && vb::Val(r) != 0) rot = r;
    e.setAttr("ROTATION", rot);
  });
  // (fresh - 1) / nSlots is the 0-based index of the new slot's page among the root's children.
  t(9, [&] { album::Album().oDOM.root().child((fresh - 1) / nSlots).appendCopy(e, false); });
  t(10, [&] { album::DOMChanged(); });
}

void mnuRotTextBox1_Click() {
  Turn(true, QStringLiteral("frmBrenvix:mnuRotTextBox1_Click"));
}

void mnuRotTextBox2_Click() {
  Turn(false, QStringLiteral("frmBrenvix:mnuRotTextBox2_Click"));
}

void ConnectElementMenus() {
  const std::pair<const char*, void (*)()> commands[] = {
      {"mnuEditText", mnuEditText_Click},           {"mnuDeleteText", mnuDeleteText_Click},
      {"mnuDeleteTextbox", mnuDeleteTextbox_Click}, {"mnuCopyTextBox", mnuCopyTextBox_Click},
      {"mnuRotTextBox1", mnuRotTextBox1_Click},     {"mnuRotTextBox2", mnuRotTextBox2_Click},
      {"mnuImportText", mnuImportText_Click},
  };
  for (const auto& item : commands) mainform::ConnectElementCommand(item.first, item.second);
}

}  // namespace text
