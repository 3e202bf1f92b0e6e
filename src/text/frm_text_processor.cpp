/*
 * Edits the text of one TEXT box of an album page in a window that exists once at a time.
 * OpenTextEditor closes any open window, binds a fresh one to the box's element and calls
 * ProcessText. ProcessText fills the controls from the stored settings for a new text, or from the
 * box's picture and element otherwise. It then sizes the edit field to the printed size through
 * EditSize, and Place lays out the window through LayoutEditor, adding scroll bars past 800 x 600
 * pixels. The style controls change the edit field's font and alignment at once. OK finds the
 * box's slot again, optionally stores the choices as defaults, cleans the text and writes it back
 * through the slot's tag and TextCopy before closing; Cancel just closes.
 */
#include "text/frm_text_processor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "album/album_doc.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/color_picker.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "text/text_box.h"

namespace text {

namespace {

enum class StyleIconKind { Bold, Italic, Underline, Left, Center, Right };

// The 16 x 16 pictures of the style and alignment buttons: a letter in its style, or
// four lines of text aligned the button's way.
QImage StyleIcon(StyleIconKind kind) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(Qt::black);
  switch (kind) {
    case StyleIconKind::Bold:
    case StyleIconKind::Italic:
    case StyleIconKind::Underline: {
      QFont f(QStringLiteral("Liberation Serif"));
      f.setPixelSize(14);
      f.setBold(kind == StyleIconKind::Bold);
      f.setItalic(kind == StyleIconKind::Italic);
      f.setUnderline(kind == StyleIconKind::Underline);
      p.setFont(f);
      const char* letter = kind == StyleIconKind::Bold ? "B" : kind == StyleIconKind::Italic ? "I" : "U";
      p.drawText(img.rect(), Qt::AlignCenter, QString::fromLatin1(letter));
      break;
    }
    default:
      // Alignment icons have rows 14 and 8 pixels long in turn, at y 3, 6, 9 and 12. Example: a
      // short row runs from x 1 to 8 for Left, 7 to 14 for Right and 4 to 11 for Center.
      for (int row = 0; row < 4; ++row) {
        const int w = row % 2 ? 8 : 14, y = 3 + 3 * row;
        const int x = kind == StyleIconKind::Left ? 1 : kind == StyleIconKind::Right ? 15 - w : (16 - w) / 2;
        p.drawLine(x, y, x + w - 1, y);
      }
  }
  return img;
}

const QString kCrLf = QStringLiteral("\r\n");
const char* const kSizes[] = {"8pt",  "9pt",  "10pt", "11pt", "12pt", "14pt", "16pt", "18pt",
                              "20pt", "22pt", "24pt", "26pt", "28pt", "36pt", "48pt", "72pt"};
// kScrollBar is a scroll bar's thickness and kOKHeight the OK and Cancel buttons' height.
// kFormWidth and kFontListWidth are the window's and the font list's widths before FitFontList
// widens them.
constexpr double kScrollBar = 255, kOKHeight = 375;
constexpr double kFormWidth = 5415, kFontListWidth = 2115;

// The one editor window, shared by TextEditor, TextEditorLoaded and UnloadTextEditor.
vb::FormRef<frmTextProcessor>& Ref() {
  static vb::FormRef<frmTextProcessor> ref;
  return ref;
}

QString Setting(const QString& key, const QString& fallback) {
  return vb::GetSetting(Texts().AppName, QStringLiteral("Settings"), key, fallback);
}

int32_t Whole(const QString& s) {
  // Text that is no number raises a type mismatch inside the caller's Trap step instead of being
  // read as 0.
  if (!vb::IsNumeric(s)) vb::Raise(vb::ErrTypeMismatch);
  return vb::CLng(vb::Val(s));
}

// The slot of a TEXT element by its place in the document; 0 when it is gone.
int SlotOfElement(const vb::XmlNode& target) {
  const vb::XmlNode root = album::Album().oDOM.root();
  const int n = album::TxtSlots();
  // Slots are numbered n per page, counting TEXT elements in document order and matching by node
  // identity. Example: with 6 slots per page, the third TEXT of the second page gives 1 * 6 + 3 =
  // 9. Because k starts at 1, the result 0 can only mean not found.
  for (int p = 0; p < root.childCount(); ++p) {
    int k = 0;
    for (const vb::XmlNode& e : root.child(p).children())
      if (e.name() == QLatin1String("TEXT")) {
        ++k;
        if (e.raw() == target.raw()) return p * n + k;
      }
  }
  return 0;
}

// The points of a size such as "12pt"; 0 when it names no size.
double Points(const QString& size) {
  const QString n = size.left(size.size() - 2);
  // Example: "12pt" gives 12, while "0pt", "12px" and "2000pt" give 0.
  if (!size.endsWith(QLatin1String("pt")) || !vb::IsNumeric(n)) return 0;
  const double pt = vb::Val(n);
  return pt > 0 && pt <= 1638 ? pt : 0;
}

}  // namespace

QString DefaultFontSize() {
  const QString s = Setting("FontSize", "12pt");
  // A stored size that Points rejects falls back to "12pt".
  return Points(s) > 0 ? s : QStringLiteral("12pt");
}

EditorLayout LayoutEditor(double w, double h, int tppx, int tppy) {
  EditorLayout l;
  l.viewWidth = w, l.viewHeight = h;
  // The window first fits the whole field, with the label 150 and the buttons 630 below it. It is
  // made 330 wider than a field wider than 5175.
  l.lblEnterTop = l.viewTop + h + 150;
  l.cmdOKTop = l.viewTop + h + 630;
  if (w > 5175) l.formWidth = w + 330;
  l.formHeight = l.cmdOKTop + kOKHeight + 500;
  const auto setH = [&] {
    l.hScrollTop = l.viewTop + l.viewHeight;
    l.hMax = vb::CLng(w - l.viewWidth);
    l.hSmall = vb::CLng(l.viewWidth / 10);
    l.hLarge = vb::CLng(l.viewWidth);
  };
  // When the window would be wider than 800 pixels, it is clamped and the field shows through a
  // view 330 narrower, with a horizontal bar below. The label and buttons drop by the bar's
  // height. Example at 15 twips per pixel and w 14000: form 14330 becomes 12000, the view 11670,
  // hMax 2330, small step 1167 and large step 11670.
  if (l.formWidth > 800.0 * tppx) {
    l.formWidth = 800.0 * tppx;
    l.hScroll = true;
    l.viewWidth = l.formWidth - 330;
    setH();
    l.lblEnterTop += kScrollBar;
    l.cmdOKTop += kScrollBar;
    l.formHeight = l.cmdOKTop + kOKHeight + 500;
  }
  // When the window would be taller than 600 pixels, the view gets the height the clamped window
  // leaves, less the horizontal bar if there is one. setH runs again because hScrollTop depends on
  // the new view height. vMax is the field's hidden height.
  if (l.formHeight > 600.0 * tppy) {
    l.formHeight = 600.0 * tppy;
    l.vScroll = true;
    const double bar = l.hScroll ? kScrollBar : 0;
    l.viewHeight = l.formHeight - l.viewTop - 1560 - bar;
    if (l.hScroll) setH();
    l.lblEnterTop = l.viewTop + l.viewHeight + 150 + bar;
    l.cmdOKTop = l.viewTop + l.viewHeight + 630 + bar;
    l.vScrollLeft = l.viewLeft + l.viewWidth;
    l.vMax = vb::CLng(h - l.viewHeight);
    l.vSmall = vb::CLng(l.viewHeight / 10);
    l.vLarge = vb::CLng(l.viewHeight);
    if (l.viewWidth + kScrollBar > 5175) l.formWidth = l.viewWidth + kScrollBar + 330;
  }
  return l;
}

QSizeF EditSize(int32_t w, int32_t h, int angle, const PrintFit& f, QSizeF keep) {
  const bool sideways = angle == 90 || angle == -90 || angle == 270 || angle == -270;
  const float mm = 56.7f;
  // 56.7 twips make one millimetre, and FitWidthTw twips on the page view stand for PrintWidthMM.
  // Example: PrintWidthMM 300, FitWidthTw 6000, w 1500 gives 56.7 * 300 * 1500 / 6000 = 4252.5
  // twips. A sideways text takes its width from h against the print height, and its height from w.
  // A zero fit leaves keep's value.
  if (sideways) {
    if (f.FitHeightTw != 0) keep.setWidth(mm * float(f.PrintHeightMM) * float(h) / float(f.FitHeightTw));
    if (f.FitWidthTw != 0) keep.setHeight(mm * float(f.PrintWidthMM) * float(w) / float(f.FitWidthTw));
  } else {
    if (f.FitWidthTw != 0) keep.setWidth(mm * float(f.PrintWidthMM) * float(w) / float(f.FitWidthTw));
    if (f.FitHeightTw != 0) keep.setHeight(mm * float(f.PrintHeightMM) * float(h) / float(f.FitHeightTw));
  }
  return keep;
}

// Drops leading line breaks, merges runs of line breaks and of spaces, and then drops lines
// holding a single space. Spaces are merged first, so a line of several spaces also goes. Example:
// "\r\n\r\nA  B\r\n \r\nC" becomes "A B\r\nC".
QString CleanText(QString s) {
  while (s.startsWith(kCrLf)) s = s.mid(2);
  while (s.contains(kCrLf + kCrLf)) s.replace(kCrLf + kCrLf, kCrLf);
  while (s.contains(QStringLiteral("  "))) s.replace(QStringLiteral("  "), QStringLiteral(" "));
  while (s.contains(QStringLiteral("\r\n \r\n"))) s.replace(QStringLiteral("\r\n \r\n"), kCrLf);
  return s;
}

frmTextProcessor::frmTextProcessor() : Form(QStringLiteral("frmTextProcessor")) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, kFormWidth, 2415);
  vb::ContainerWidget* c = Client();
  cmbFont = new vb::ComboBox("cmbFont", c);
  // The font and size lists hold "Times New Roman" and "12pt" whole; the buttons beside them keep
  // to the window's width.
  cmbFont->Move(120, 120, kFontListWidth, 315);
  cmbSize = new vb::ComboBox("cmbSize", c);
  cmbSize->Move(2280, 120, 870, 315);
  chkBold = new vb::CheckBox("chkBold", c);
  chkBold->Move(3210, 120, 270, 315);
  chkItalic = new vb::CheckBox("chkItalic", c);
  chkItalic->Move(3480, 120, 270, 315);
  chkUnderline = new vb::CheckBox("chkUnderline", c);
  chkUnderline->Move(3750, 120, 270, 315);
  cmdColor = new vb::CommandButton("cmdColor", c);
  cmdColor->Move(4080, 120, 270, 315);
  optLeft = new vb::OptionButton("optLeft", c);
  optLeft->Move(4410, 120, 270, 315);
  optCenter = new vb::OptionButton("optCenter", c);
  optCenter->Move(4680, 120, 270, 315);
  optRight = new vb::OptionButton("optRight", c);
  optRight->Move(4950, 120, 270, 315);
  // The graphical style turns these check and option boxes into buttons that show the StyleIcon
  // pictures.
  for (vb::CheckBox* b : {chkBold, chkItalic, chkUnderline}) b->Style(vb::vbButtonGraphical);
  for (vb::OptionButton* b : {optLeft, optCenter, optRight}) b->Style(vb::vbButtonGraphical);
  chkBold->Picture(StyleIcon(StyleIconKind::Bold));
  chkItalic->Picture(StyleIcon(StyleIconKind::Italic));
  chkUnderline->Picture(StyleIcon(StyleIconKind::Underline));
  optLeft->Picture(StyleIcon(StyleIconKind::Left));
  optCenter->Picture(StyleIcon(StyleIconKind::Center));
  optRight->Picture(StyleIcon(StyleIconKind::Right));
  chkSave = new vb::CheckBox("chkSave", c);
  chkSave->Move(120, 600, 5175, 255);
  // A borderless frame, hidden until Place uses it as the viewport in which the scroll bars move
  // the edit field.
  frmScrollWindow = new vb::Frame("frmScrollWindow", c);
  frmScrollWindow->Move(4680, 1920, 375, 375);
  frmScrollWindow->BorderStyle(0);
  frmScrollWindow->Visible(false);
  txtText = new vb::TextBox("txtText", c);
  txtText->MultiLine(true);
  txtText->Alignment(vb::vbCenter);
  txtText->Move(120, 960, 5175, 285);
  lblEnter = new vb::Label("lblEnter", c);
  lblEnter->Move(120, 1440, 5175, 435);
  lblEnter->WordWrap(true);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(120, 1920, 1095, kOKHeight);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Move(1680, 1920, 1095, kOKHeight);
  // As the Cancel button, cmdCancel is also clicked by the Escape key.
  cmdCancel->Cancel(true);
  HScroll1 = new vb::HScrollBar("HScroll1", c);
  HScroll1->Move(3360, 2040, 1215, kScrollBar);
  HScroll1->Visible(false);
  VScroll1 = new vb::VScrollBar("VScroll1", c);
  VScroll1->Move(5160, 1200, kScrollBar, 1215);
  VScroll1->Visible(false);

  // Every style control shows its choice in the edit field at once and gives the focus
  // back to the text. The two lists keep it while the user types an entry's first letters
  // ("17" picks a size on the "1"; the "7" is no text) and give it back when the choice ends.
  const auto styled = [](const char* name, auto step) {
    return [name, step](int) {
      vb::Trap t(QStringLiteral("frmTextProcessor:") + QLatin1String(name));
      t(1, step);
    };
  };
  // Differs from styled by a second step that gives the focus back and puts the caret at the end
  // of the text.
  const auto handled = [this](const char* name, auto step) {
    return [this, name, step](int) {
      vb::Trap t(QStringLiteral("frmTextProcessor:") + QLatin1String(name));
      t(1, step);
      t(2, [&] { FocusAndCaret(); });
    };
  };
  // Assigning the font object again makes changes to its fields take effect on the edit field.
  const auto restyle = [this] { txtText->SetFont(txtText->Font()); };
  cmbFont->Events().Click = styled("cmbFont_Click", [this, restyle] {
    if (!cmbFont->Text().isEmpty()) txtText->Font().Name = cmbFont->Text();
    restyle();
  });
  cmbSize->Events().Click = styled("cmbSize_Click", [this, restyle] {
    const QString s = cmbSize->Text();
    // A size whose text before its last two characters is no number raises a type mismatch inside
    // the Trap, so the font keeps its size.
    if (!vb::IsNumeric(s.left(s.size() - 2))) vb::Raise(vb::ErrTypeMismatch);
    txtText->Font().Size = vb::Val(s.left(s.size() - 2));
    restyle();
  });
  for (vb::ComboBox* list : {cmbFont, cmbSize})
    list->ChoiceMade = [this] { vb::Trap::Quiet([&] { FocusAndCaret(); }); };
  chkBold->Events().Click = handled("chkBold_Click", [this, restyle] {
    txtText->Font().Bold = chkBold->Value() == 1;
    restyle();
  });
  chkItalic->Events().Click = handled("chkItalic_Click", [this, restyle] {
    txtText->Font().Italic = chkItalic->Value() == 1;
    restyle();
  });
  chkUnderline->Events().Click = handled("chkUnderline_Click", [this, restyle] {
    txtText->Font().Underline = chkUnderline->Value() == 1;
    restyle();
  });
  optLeft->Events().Click = handled("optLeft_Click", [this] { txtText->Alignment(vb::vbLeftJustify); });
  optCenter->Events().Click = handled("optCenter_Click", [this] { txtText->Alignment(vb::vbCenter); });
  optRight->Events().Click = handled("optRight_Click", [this] { txtText->Alignment(vb::vbRightJustify); });
  chkSave->Events().Click = handled("chkSave_Click", [] {});
  cmdColor->Events().Click = [this](int) { cmdColor_Click(); };
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  // Both bars move the edit field inside frmScrollWindow by the bar's value. Example: a value of
  // 500 shows the field from 500 twips in.
  HScroll1->Events().Change = HScroll1->Events().Scroll = [this](int) {
    txtText->Move(-HScroll1->Value(), txtText->Top(), txtText->Width(), txtText->Height());
  };
  VScroll1->Events().Change = VScroll1->Events().Scroll = [this](int) {
    txtText->Move(txtText->Left(), -VScroll1->Value(), txtText->Width(), txtText->Height());
  };
}

void frmTextProcessor::Form_Load() {
  vb::Trap t(QStringLiteral("frmTextProcessor:Form_Load"));
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    const TextTable& tx = Texts();
    Caption(tx.frmTextProcessor_Me_Caption);
    cmbFont->ToolTipText(tx.frmTextProcessor_cmbFont_ToolTipText);
    chkItalic->ToolTipText(tx.frmTextProcessor_chkItalic_ToolTipText);
    chkBold->ToolTipText(tx.frmTextProcessor_chkBold_ToolTipText);
    chkUnderline->ToolTipText(tx.frmTextProcessor_chkUnderline_ToolTipText);
    cmbSize->ToolTipText(tx.frmTextProcessor_cmbSize_ToolTipText);
    cmdColor->ToolTipText(tx.frmTextProcessor_cmdColor_ToolTipText);
    optLeft->ToolTipText(tx.frmTextProcessor_optLeft_ToolTipText);
    optCenter->ToolTipText(tx.frmTextProcessor_optCenter_ToolTipText);
    optRight->ToolTipText(tx.frmTextProcessor_optRight_ToolTipText);
    chkSave->Caption(tx.frmTextProcessor_chkSave_Caption);
    cmdOK->Caption(tx.frmTextProcessor_cmdOK_Caption);
    cmdCancel->Caption(tx.frmTextProcessor_cmdCancel_Caption);
    lblEnter->Caption(tx.frmTextProcessor_lblEnter_Caption);
  });
  t(3, [&] {
    cmbSize->Clear();
    cmbFont->Clear();
    for (const char* s : kSizes) cmbSize->AddItem(QString::fromLatin1(s));
    for (const QString& f : FontList()) cmbFont->AddItem(f);
    // Runs after the fonts are listed, because the width the list needs depends on them.
    FitFontList();
  });
  t(4, [&] { txtText->Margins(0, 0); });
}

void frmTextProcessor::Form_Unload(int&) {
  open_.reset();
}

// An installed font with a longer name than the list was made for widens the list, and the
// window with it: the row's other controls move right by as much.
void frmTextProcessor::FitFontList() {
  // shift is measured against rowExtra_, the widening already applied. A second call with the same
  // fonts therefore moves nothing, and narrower fonts move the row back. Example: a list needing
  // 2400 gives extra 285; the first call shifts by 285 and a second by 0.
  const double extra = std::max(0.0, std::ceil(cmbFont->WidthForItems()) - kFontListWidth);
  const double shift = extra - rowExtra_;
  if (shift == 0) return;
  rowExtra_ = extra;
  cmbFont->Move(cmbFont->Left(), cmbFont->Top(), kFontListWidth + extra, cmbFont->Height());
  for (vb::Control* ctl : std::initializer_list<vb::Control*>{cmbSize, chkBold, chkItalic, chkUnderline,
                                                              cmdColor, optLeft, optCenter, optRight})
    ctl->Move(ctl->Left() + shift, ctl->Top(), ctl->Width(), ctl->Height());
  // The window grows by the shift but is never narrower than its base width plus the list's extra.
  Move(Left(), Top(), std::max(Width() + shift, kFormWidth + extra), Height());
}

void frmTextProcessor::FocusAndCaret() {
  txtText->SetFocus();
  txtText->SelStart(int(txtText->Text().size()));
}

// Selects the size in the list; a size the list lacks is kept as the edit field's own,
// as a font the list lacks is. A text without a size has the default one.
void frmTextProcessor::ShowSize(const QString& size) {
  double pt = Points(size);
  if (pt <= 0) pt = Points(DefaultFontSize());
  // Example: "12.4pt" names the listed "12pt", which is selected, and the size becomes 12. "13pt"
  // is not listed, so no entry is selected and the field keeps 13.
  const QString listed = QString::number(vb::CLng(pt)) + QStringLiteral("pt");
  if (cmbSize->findText(listed) >= 0) {
    cmbSize->Text(listed);
    pt = vb::CLng(pt);
  } else {
    cmbSize->ListIndex(-1);
  }
  txtText->Font().Size = pt;
  txtText->SetFont(txtText->Font());
}

void frmTextProcessor::ProcessText(int32_t w, int32_t h, int16_t iAngle, vb::PictureBox* oTxt) {
  vb::Trap t(QStringLiteral("frmTextProcessor:ProcessText"));
  // The window is shown before the edit field is sized and filled.
  t(1, [&] { Show(vb::vbModeless); });
  open_.emplace(album::Editor::Text, target, this);
  t(2, [&] {
    const pageview::ViewState& v = pageview::State();
    const album::ProductSpecs& p = album::Product();
    const QSizeF s = EditSize(w, h, iAngle, {p.PrintWidthMM, p.PrintHeightMM, v.FitWidthTw, v.FitHeightTw},
                              QSizeF(txtText->Width(), txtText->Height()));
    txtText->Move(txtText->Left(), txtText->Top(), s.width(), s.height());
  });
  // The element's own font is kept when the list does not hold it.
  const auto pickFont = [&](const QString& name) {
    vb::Trap::Quiet([&] { cmbFont->Text(name); });
    // Setting the list's text selects the entry when it is listed. Otherwise the name itself goes
    // on the edit field, so an unlisted font is kept.
    txtText->Font().Name = cmbFont->ListIndex() >= 0 && cmbFont->Text() == name ? cmbFont->Text() : name;
  };
  const auto colour = [&](int32_t c) {
    txtText->ForeColor(c);
    // White text gets a black background and any other colour a white one, so the text stays
    // visible.
    txtText->BackColor(c == 0xFFFFFF ? vb::vbBlack : vb::vbWhite);
    ColorShown = c;
    cmdColor->setStyleSheet(QStringLiteral("background-color: %1").arg(vb::ToQColor(c).name()));
  };
  // Without a picture the field starts empty with the stored defaults. With one, it takes the
  // element's text and the picture's font, colour and alignment.
  if (!oTxt) {
    t(31, [&] { txtText->Text(QString()); });
    t(32, [&] { ShowSize(DefaultFontSize()); });
    t(33, [&] {
      pickFont(Setting("Font", "Times New Roman"));
      txtText->SetFont(txtText->Font());
    });
    t(34, [&] { colour(Whole(Setting("FontColor", "16711680"))); });
    // A stored alignment other than "L", "C" or "R" leaves the option buttons as they are.
    t(35, [&] {
      const QString a = Setting("FontAlign", "C");
      if (a == "L") optLeft->Value(true);
      if (a == "C") optCenter->Value(true);
      if (a == "R") optRight->Value(true);
    });
    t(36, [&] { chkBold->Value(Whole(Setting("FontBold", "0"))); });
    t(50, [&] { chkItalic->Value(Whole(Setting("FontItalic", "0"))); });
    t(51, [&] { chkUnderline->Value(Whole(Setting("FontUnderline", "0"))); });
  } else {
    vb::XmlNode e = target;
    // The size comes from the element's SIZE attribute, and any error here is ignored. A missing
    // element raises in step 43 instead.
    vb::Trap::Quiet([&] { ShowSize(e.attr("SIZE")); });
    t(43, [&] {
      if (!e) vb::Raise(vb::ErrObjectNotSet);
      txtText->Text(FromStoredText(e.text()));
    });
    t(44, [&] { pickFont(oTxt->Font().Name); });
    t(46, [&] {
      txtText->Font().Bold = oTxt->Font().Bold;
      txtText->Font().Italic = oTxt->Font().Italic;
      txtText->Font().Underline = oTxt->Font().Underline;
      txtText->SetFont(txtText->Font());
      colour(oTxt->ForeColor());
    });
    t(47, [&] {
      const QString a = TagAlign(oTxt->Tag());
      if (a == "LEFT")
        optLeft->Value(true);
      else if (a == "RIGHT")
        optRight->Value(true);
      else if (a == "CENTER")
        optCenter->Value(true);
    });
    t(48, [&] {
      chkBold->Value(Bool2Int(oTxt->Font().Bold));
      chkItalic->Value(Bool2Int(oTxt->Font().Italic));
      chkUnderline->Value(Bool2Int(oTxt->Font().Underline));
    });
  }
  // TextAngle is the angle the text had when the window opened. cmdOK_Click falls back to it only
  // when the element's ROTATION is no number.
  TextAngle = iAngle;
  t(5, [&] { Place(txtText->Left(), txtText->Top()); });
  t(10, [&] { FocusAndCaret(); });
}

void frmTextProcessor::Place(double, double) {
  // The layout depends on the edit field's current size only; Place's two arguments are not used.
  const EditorLayout l =
      LayoutEditor(txtText->Width(), txtText->Height(), vb::TwipsPerPixelX, vb::TwipsPerPixelY);
  const double ew = txtText->Width(), eh = txtText->Height();
  // With either scroll bar, the edit field moves into frmScrollWindow at its origin, so the bars
  // scroll it by moving it inside the frame.
  if (l.hScroll || l.vScroll) {
    frmScrollWindow->Move(l.viewLeft, l.viewTop, l.viewWidth, l.viewHeight);
    txtText->Container(frmScrollWindow);
    txtText->Move(0, 0, ew, eh);
    frmScrollWindow->Visible(true);
  }
  if (l.hScroll) {
    HScroll1->Move(l.viewLeft, l.hScrollTop, l.viewWidth, kScrollBar);
    // Each bar starts at 0, matching the field placed at the frame's origin.
    HScroll1->Value(0);
    HScroll1->Max(l.hMax);
    HScroll1->SmallChange(l.hSmall);
    HScroll1->LargeChange(l.hLarge);
    HScroll1->Visible(true);
  }
  if (l.vScroll) {
    VScroll1->Move(l.vScrollLeft, l.viewTop, kScrollBar, l.viewHeight);
    VScroll1->Value(0);
    VScroll1->Max(l.vMax);
    VScroll1->SmallChange(l.vSmall);
    VScroll1->LargeChange(l.vLarge);
    VScroll1->Visible(true);
  }
  lblEnter->Move(lblEnter->Left(), l.lblEnterTop, lblEnter->Width(), lblEnter->Height());
  cmdOK->Move(cmdOK->Left(), l.cmdOKTop, cmdOK->Width(), cmdOK->Height());
  cmdCancel->Move(cmdCancel->Left(), l.cmdOKTop, cmdCancel->Width(), cmdCancel->Height());
  // The window keeps at least its base width plus the font list's extra, so the widened font row
  // stays whole.
  Move(Left(), Top(), std::max(l.formWidth, kFormWidth + rowExtra_), l.formHeight);
}

void frmTextProcessor::SaveTextSettings() {
  vb::Trap t(QStringLiteral("frmTextProcessor:SaveTextSettings"));
  const QString app = Texts().AppName, sec = QStringLiteral("Settings");
  const auto save = [&](const char* key, const QString& v) {
    // A failed write raises a path/file access error inside that setting's Trap step.
    if (!vb::SaveSetting(app, sec, QString::fromLatin1(key), v)) vb::Raise(vb::ErrPathFileAccess);
  };
  // With no font picked the edit field's font is stored, never an empty name.
  t(1, [&] { save("Font", cmbFont->Text().isEmpty() ? txtText->Font().Name : cmbFont->Text()); });
  t(2, [&] { save("FontItalic", QString::number(chkItalic->Value())); });
  t(3, [&] { save("FontBold", QString::number(chkBold->Value())); });
  t(4, [&] { save("FontUnderline", QString::number(chkUnderline->Value())); });
  // A size the list lacks is stored as the edit field has it, never an empty size.
  t(5, [&] {
    save("FontSize", cmbSize->Text().isEmpty() ? SizeValue(float(txtText->Font().Size)) : cmbSize->Text());
  });
  t(6, [&] { save("FontColor", QString::number(txtText->ForeColor())); });
  t(7, [&] {
    if (optLeft->Value())
      save("FontAlign", "L");
    else if (optCenter->Value())
      save("FontAlign", "C");
    else if (optRight->Value())
      save("FontAlign", "R");
  });
}

void frmTextProcessor::cmdColor_Click() {
  vb::Trap t(QStringLiteral("frmTextProcessor:cmdColor_Click"));
  t(1, [&] {
    const int32_t now = txtText->ForeColor();
    const int32_t c = colorpicker::PickColor(now, this);
    // Picking the colour already shown changes nothing. Another colour is applied the way
    // ProcessText's colour helper does it.
    if (c == now) return;
    txtText->ForeColor(c);
    ColorShown = c;
    cmdColor->setStyleSheet(QStringLiteral("background-color: %1").arg(vb::ToQColor(c).name()));
    txtText->BackColor(c == 0xFFFFFF ? vb::vbBlack : vb::vbWhite);
  });
  t(4, [&] { FocusAndCaret(); });
}

void frmTextProcessor::cmdOK_Click() {
  vb::Trap t(QStringLiteral("frmTextProcessor:cmdOK_Click"));
  // The box the editor was opened for, wherever its slot now is.
  const int slot = target ? SlotOfElement(target) : 0;
  // A box that can no longer be found closes the editor with a message, and nothing is stored.
  if (slot == 0) {
    vb::MsgBox(GetFromINI(QStringLiteral("frmTextProcessor"), QStringLiteral("BoxGone")), vb::vbExclamation,
               Texts().AppName);
    UnloadTextEditor();
    return;
  }
  t(1, [&] {
    // Defaults are stored only when chkSave is ticked, and before the text is written.
    if (chkSave->Value() == 1) SaveTextSettings();
  });
  QString s;
  t(2, [&] {
    // The edit field ends its lines with LF; the text's lines end with CR LF.
    s = txtText->Text();
    // CR LF is first reduced to LF so that lines already ending in CR LF do not get a second CR.
    s.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
    // The text is made XML-safe before CleanText, and the field then shows the text as it will be
    // stored.
    s = CleanText(vb::XmlSafeText(s));
    txtText->Text(s);
  });
  t(3, [&] {
    if (IndexInArrayFrmTxt(int16_t(slot))) PlaceholderToDrawn(slot);
  });
  t(4, [&] {
    const int a = txtText->Alignment();
    // The tag holds alignment, angle and text. Example: a left-aligned text turned 90 reads
    // "LEFT|90#Hello". Any alignment other than left or right is stored as CENTER.
    const QString head = a == vb::vbLeftJustify ? "LEFT|" : a == vb::vbRightJustify ? "RIGHT|" : "CENTER|";
    // The angle the box has now: a turn while the editor was open is kept.
    const QString rot = target.attr("ROTATION");
    const int angle = vb::IsNumeric(rot) ? vb::CInt(vb::Val(rot)) : TextAngle;
    overview::Model().txtPage[slot].Tag(head + QString::number(angle) + "#" + s);
  });
  t(5, [&] {
    const vb::FontSpec& f = txtText->Font();
    TextCopy({f.Name, float(f.Size), txtText->ForeColor(), f.Underline, f.Bold, f.Italic}, slot, s);
  });
  t(6, [&] { UnloadTextEditor(); });
}

void frmTextProcessor::cmdCancel_Click() {
  vb::Trap t(QStringLiteral("frmTextProcessor:cmdCancel_Click"));
  t(1, [&] { UnloadTextEditor(); });
}

frmTextProcessor& TextEditor() {
  return *Ref();
}

bool TextEditorLoaded() {
  return Ref().IsLoaded();
}

void UnloadTextEditor() {
  UnloadObject(Ref());
}

void OpenTextEditor(int slot, int32_t widthTw, int32_t heightTw, int angle, vb::PictureBox* oTxt) {
  // A second "Edit text" binds the window to the new box, from a fresh window.
  UnloadTextEditor();
  frmTextProcessor& f = TextEditor();
  // An error while finding the slot's element is ignored here, and the window still opens.
  vb::Trap::Quiet([&] { f.target = TextElement(slot); });
  f.ProcessText(widthTw, heightTw, int16_t(angle), oTxt);
}

}  // namespace text
