/*
 * Keeps a slot's text box and its TEXT element in step. A slot shows either a drawn picture box or
 * a placeholder frame outlined by four lines, and PlaceholderToDrawn and DrawnToPlaceholder swap
 * one for the other, handing over place and Tag. TextCopy writes the element's text and font
 * attributes, switches the box's form to match whether there is text, and draws the text turned by
 * ROTATION.
 */
#include "text/text_box.h"

#include "album/album_doc.h"

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/value_helpers.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "overview/rotated_text.h"
#include "platform/forms/forms.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace text {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kReturn = QStringLiteral("<RETURN/>");

// Gives c the place and size of `like`, each rounded to whole twips.
void Place(vb::Control& c, const vb::Control& like) {
  MoveObject(c, vb::CLng(like.Left()), vb::CLng(like.Top()), vb::CLng(like.Width()), vb::CLng(like.Height()));
}

}  // namespace

vb::XmlNode TextElement(int slot) {
  const vb::XmlNode e = album::SlotElement(QStringLiteral("TEXT"), slot, album::TxtSlots());
  if (!e) vb::Raise(vb::ErrObjectNotSet);
  return e;
}

QString TagAlign(const QString& tag) {
  return album::TextTag::Read(tag).align;
}

QString TagAngle(const QString& tag) {
  return album::TextTag::Read(tag).angle;
}

QString TagText(const QString& tag) {
  return album::TextTag::Read(tag).text;
}

// Keeps everything up to the first '|' and from the first '#' on: "CENTER|90#Hi" with 180 gives
// "CENTER|180#Hi". Without a '#' the text part is dropped; without a '|' the angle leads the
// result.
QString TagWithAngle(const QString& tag, int angle) {
  const qsizetype bar = tag.indexOf(QLatin1Char('|')), hash = tag.indexOf(QLatin1Char('#'));
  return tag.left(bar + 1) + QString::number(angle) + (hash < 0 ? QString() : tag.mid(hash));
}

QString ToStoredText(const QString& text) {
  return QString(text).replace(kCrLf, kReturn);
}

QString FromStoredText(const QString& stored) {
  return QString(stored).replace(kReturn, kCrLf);
}

// 12.5 gives "12pt" and 13.5 gives "14pt".
QString SizeValue(float fontSize) {
  return QString::number(vb::CLng(fontSize)) + QStringLiteral("pt");
}

QString EmphValue(bool bold, bool italic) {
  if (bold && italic) return QStringLiteral("BOLDITALIC");
  if (bold) return QStringLiteral("BOLD");
  if (italic) return QStringLiteral("ITALIC");
  // Neither bold nor italic writes an empty EMPH.
  return {};
}

void LayOutline(int slot) {
  overview::PageModel& m = overview::Model();
  const vb::Frame& f = m.frmTxtPage[slot];
  const double w = f.Width(), h = f.Height(), px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  // The right and bottom lines sit one pixel in from the frame's edges so they fall inside it. A
  // frame of 1500 x 900 twips at 15 twips per pixel gets them at x 1485 and y 885.
  m.linTxtPageLeftBorder[slot].SetEnds(0, h - py, 0, 0);
  m.linTxtPageTopBorder[slot].SetEnds(0, 0, w - px, 0);
  m.linTxtPageRightBorder[slot].SetEnds(w - px, 0, w - px, h - py);
  m.linTxtPageBottomBorder[slot].SetEnds(w - px, h - py, 0, h - py);
}

vb::Frame& LoadPlaceholder(int slot, vb::ContainerWidget* page) {
  overview::PageModel& m = overview::Model();
  vb::Frame& f = m.frmTxtPage.Load(slot);
  f.Container(page);
  // The lines are loaded into the frame but stay hidden until ShowOutline.
  for (auto* a :
       {&m.linTxtPageLeftBorder, &m.linTxtPageTopBorder, &m.linTxtPageRightBorder, &m.linTxtPageBottomBorder})
    a->Load(slot).Container(&f);
  return f;
}

void ShowOutline(int slot) {
  overview::PageModel& m = overview::Model();
  LayOutline(slot);
  for (auto* a :
       {&m.linTxtPageLeftBorder, &m.linTxtPageTopBorder, &m.linTxtPageRightBorder, &m.linTxtPageBottomBorder})
    (*a)[slot].Visible(true);
}

void PlaceholderToDrawn(int slot) {
  overview::PageModel& m = overview::Model();
  vb::Frame& f = m.frmTxtPage[slot];
  vb::PictureBox& b = m.txtPage.Load(slot);
  b.Container(f.Container());
  Place(b, f);
  b.Tag(f.Tag());
  b.Visible(true);
  b.ZOrder(0);
  // The lines live inside the frame and are unloaded before it.
  UnloadObject(m.linTxtPageLeftBorder[slot]);
  UnloadObject(m.linTxtPageTopBorder[slot]);
  UnloadObject(m.linTxtPageRightBorder[slot]);
  UnloadObject(m.linTxtPageBottomBorder[slot]);
  UnloadObject(f);
}

void DrawnToPlaceholder(int slot) {
  overview::PageModel& m = overview::Model();
  vb::PictureBox& b = m.txtPage[slot];
  vb::Frame& f = LoadPlaceholder(slot, b.Container());
  Place(f, b);
  f.Tag(b.Tag());
  ShowOutline(slot);
  f.Visible(true);
  f.ZOrder(0);
  // The drawn box is unloaded only after its place and Tag are copied.
  UnloadObject(b);
}

void TextCopy(const TextSource& s, int slot, const QString& given) {
  vb::Trap t(QStringLiteral("modGlobal:TextCopy"));
  const QString text = vb::XmlSafeText(given);
  overview::PageModel& m = overview::Model();
  vb::XmlNode e;
  t(1, [&] { e = TextElement(slot); });
  t(2, [&] {
    // A first text on a placeholder turns it into a drawn box before `drawn` is read, so the later
    // steps draw into it.
    if (!text.isEmpty() && IndexInArrayFrmTxt(int16_t(slot))) PlaceholderToDrawn(slot);
  });
  const bool drawn = IndexInArrayTxt(int16_t(slot));
  t(3, [&] {
    if (!drawn) return;
    const album::ProductSpecs& p = album::Product();
    vb::PictureBox& b = m.txtPage[slot];
    // The size is scaled from the element's WIDTH to the box's on-screen width. When no size comes
    // back, the box keeps its font size.
    if (auto size = overview::FontSizeAt(SizeValue(s.FontSize), b.Width(), vb::Val(e.attr("WIDTH")),
                                         p.PrintWidthMM, p.PageWidthUnits))
      b.FontSize(*size);
  });
  t(4, [&] {
    e.setText(ToStoredText(text));
    e.setAttr("FONT", s.FontName);
    // A placeholder's Tag is not read, so its HALIGN stays as stored.
    if (drawn) e.setAttr("HALIGN", TagAlign(m.txtPage[slot].Tag()));
    e.setAttr("SIZE", SizeValue(s.FontSize));
    e.setAttr("COLOR", VB2RGB(s.ForeColor));
    e.setAttr("UNDERLINE", s.FontUnderline ? "1" : "0");
    e.setAttr("EMPH", EmphValue(s.FontBold, s.FontItalic));
  });
  t(5, [&] {
    if (text.isEmpty() || !drawn) return;
    vb::PictureBox& b = m.txtPage[slot];
    b.FontName(s.FontName);
    b.FontBold(s.FontBold);
    b.FontItalic(s.FontItalic);
    b.FontUnderline(s.FontUnderline);
    b.ForeColor(s.ForeColor);
    // White text gets a black background and any other colour a white one, so the letters differ
    // from the background DrawRotatedText clips away.
    b.BackColor(s.ForeColor == 0xFFFFFF ? vb::vbBlack : vb::vbWhite);
    b.Cls();
    overview::DrawRotatedText(b, text, vb::CInt(vb::Val(e.attr("ROTATION"))), e.attr("HALIGN"));
  });
  t(6, [&] {
    // `drawn` was read before the commit, so emptying a drawn box turns it back into a
    // placeholder.
    if (text.isEmpty() && drawn) DrawnToPlaceholder(slot);
  });
  t(7, [&] { album::DOMChanged(); });
}

}  // namespace text
