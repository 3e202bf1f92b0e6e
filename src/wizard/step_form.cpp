/*
 * Provides the parts the wizard's windows share: one WizardState, helpers that build option arrays
 * and frames, and StepForm, the base of step windows. A step window has Back, Cancel and Next
 * buttons, a price label that works as a link, and an optional preview image placed by
 * PlacePreview. Every exit goes through LeaveWindow, which stores the exit kind in State().move
 * and then unloads or hides the window. Hovering the price label shows a hand cursor, which
 * HandOff takes away when the pointer leaves the window or enters a control. Clicking the label
 * opens the price page for the step's PriceKind.
 */
#include "wizard/step_form.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include "app/text_table.h"
#include "app/web_requests.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"
#include "wizard/wizard_rules.h"

namespace wizard {

namespace {

// The link's hand goes when the pointer leaves the window or enters one of its controls,
// which would otherwise show the hand they take from the window.
class HandOff : public QObject {
 public:
  explicit HandOff(QWidget* client) : QObject(client), client_(client) {}
  // Leave on the client, or Enter on any other watched widget, drops the hand. Returning false
  // lets every event go on to its widget.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if ((watched == client_ && e->type() == QEvent::Leave) ||
        (watched != client_ && e->type() == QEvent::Enter))
      client_->unsetCursor();
    return false;
  }

 private:
  QWidget* client_;
};

}  // namespace

WizardState& State() {
  // One state shared by all the wizard's windows, made on the first call.
  static WizardState s;
  return s;
}

bool IsQuend() {
  return Texts().PartnerCode == QLatin1String("quend");
}

std::vector<vb::OptionButton*> MakeOptions(vb::ContainerWidget* frame, const QString& name,
                                           const std::vector<double>& tops, double left, double w, double h,
                                           const std::function<void(int)>& click) {
  std::vector<vb::OptionButton*> v;
  for (int i = 0; i < int(tops.size()); ++i) {
    // Controls are named name(i), for example optWizard(0). The count is tops.size(), and each
    // option gets its own top with the same left, width and height.
    auto* o = new vb::OptionButton(QStringLiteral("%1(%2)").arg(name).arg(i), frame);
    o->Move(left, tops[i], w, h);
    // The index is captured, so one shared handler learns which option was clicked; without a
    // handler, no click is wired.
    if (click) o->Events().Click = [click, i](int) { click(i); };
    v.push_back(o);
  }
  return v;
}

int SelectedOption(const std::vector<vb::OptionButton*>& options) {
  for (int i = 0; i < int(options.size()); ++i)
    if (options[i]->Value()) return i;
  // Returns -1 when no option is on; if several are on, the lowest index wins.
  return -1;
}

vb::Frame* MakeFrame(vb::ContainerWidget* c, const QString& name, double l, double t, double w, double h) {
  auto* f = new vb::Frame(name, c);
  f->Move(l, t, w, h);
  return f;
}

StepForm::StepForm(const QString& name, double clientW, double clientH) : Form(name) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, clientW, clientH);
  vb::ContainerWidget* c = Client();
  cmdBack = new vb::CommandButton("cmdBack", c);
  cmdCancel = new vb::CommandButton("cmdCancel", c);  // Escape presses no button of a step
  cmdNext = new vb::CommandButton("cmdNext", c);
  // Enter presses Next.
  cmdNext->Default(true);
  cmdBack->Events().Click = [this](int) { cmdBack_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  cmdNext->Events().Click = [this](int) { cmdNext_Click(); };
  lblPrices = new vb::Label("lblPrices", c);
  lblPrices->Alignment(vb::vbCenter);
  lblPrices->Events().Click = [this](int) { lblPrices_Click(); };
  lblPrices->Events().MouseMove = [this](int, int, int, float, float) { lblPrices_MouseMove(); };
  // Off the link, the window's own cursor again.
  Events().MouseMove = [this](int, int, int, float, float) { Client()->unsetCursor(); };
}

void StepForm::PlaceButtons(double left, double top) {
  // Back, Cancel and Next sit left to right, each kStepButtonWidth wide with kStepButtonGap
  // between them; Next starts at left + 2 × (width + gap).
  cmdBack->Move(left, top, kStepButtonWidth, 375);
  cmdCancel->Move(left + kStepButtonWidth + kStepButtonGap, top, kStepButtonWidth, 375);
  cmdNext->Move(left + 2 * (kStepButtonWidth + kStepButtonGap), top, kStepButtonWidth, 375);
}

void StepForm::PlacePrices(double left, double top) {
  lblPrices->Move(left, top, kStepColumn, 285);
}

void StepForm::PlacePreview(double left, double top) {
  // Only windows that call this get an image; until then imgProduct is null and ShowPreview does
  // nothing.
  imgProduct = new vb::Image("imgProduct", Client());
  // A square of 3135, centred in a column kStepColumn wide.
  imgProduct->Move(left + (kStepColumn - 3135) / 2, top, 3135, 3135);
  imgProduct->Stretch(true);
  imgProduct->BorderStyle(1);
}

void StepForm::SetCommonTexts(const QString& caption, const QString& prices, const QString& pricesTip,
                              const QString& back, const QString& cancel, const QString& next) {
  // Errors here are reported under the window's name plus ":Form_Load".
  vb::Trap t(Name() + QStringLiteral(":Form_Load"));
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(caption);
    lblPrices->Caption(prices);
    lblPrices->ToolTipText(pricesTip);
    cmdBack->Caption(back);
    cmdCancel->Caption(cancel);
    cmdNext->Caption(next);
  });
  t(3, [&] {
    // Coloured, bold and underlined, so the price label looks like a link.
    lblPrices->ForeColor(0xFF0000);
    vb::FontSpec f = lblPrices->Font();
    f.Bold = true;
    f.Underline = true;
    lblPrices->SetFont(f);
  });
}

void StepForm::ShowPreview(const QString& relative) {
  if (!imgProduct) return;
  const QString path = vb::ProgramFile(relative);
  QImage pic = imaging::LoadPicture(path);
  // The picture is set even when loading failed, so a missing file empties the image before error
  // 53 is raised.
  imgProduct->Picture(pic);
  if (pic.isNull()) vb::Raise(53);
}

void StepForm::ShowPreviewQuietly(const QString& relative) {
  try {
    // Only vb::VbError is swallowed, so a picture that does not load leaves an empty image; other
    // exceptions still pass through.
    ShowPreview(relative);
  } catch (const vb::VbError&) {
  }
}

void StepForm::cmdBack_Click() {
  vb::Trap t(Name() + QStringLiteral(":cmdBack_Click"));
  // Back hides the window rather than unloading it.
  t(1, [&] { Leave(StepExit::Back, false); });
}

void StepForm::cmdCancel_Click() {
  vb::Trap t(Name() + QStringLiteral(":cmdCancel_Click"));
  // Cancel unloads the window.
  t(1, [&] { Leave(StepExit::Cancel, true); });
}

void StepForm::lblPrices_Click() {
  vb::Trap t(Name() + QStringLiteral(":lblPrices_Click"));
  t(1, [&] {
    const TextTable& tt = Texts();
    // PriceKind comes from the step's override. PricePage builds the page to open from it, the
    // partner, the language and the partner's sPrices value in the INI file.
    OpenBrowser(PricePage(tt.PartnerCode, tt.LanguageCode, PriceKind(),
                          GetFromINI(tt.PartnerCode, QStringLiteral("sPrices"))));
  });
}

void StepForm::lblPrices_MouseMove() {
  QWidget* c = Client();
  // The filter is made once per window and owned by the client widget.
  if (!handOff_) handOff_ = new HandOff(c);
  c->installEventFilter(handOff_);
  // The filter is installed again on each move, so controls added since the last move are watched
  // too.
  for (QWidget* w : c->findChildren<QWidget*>()) w->installEventFilter(handOff_);
  c->setCursor(Qt::PointingHandCursor);
}

void StepForm::Leave(StepExit m, bool close) {
  LeaveWindow(this, m, close);
}

void LeaveWindow(vb::Form* form, StepExit m, bool close) {
  // The exit kind goes into the shared state before the window goes. When close is true the window
  // is unloaded; otherwise it is only hidden.
  State().move = m;
  if (close)
    form->Unload();
  else
    form->Hide();
}

}  // namespace wizard
