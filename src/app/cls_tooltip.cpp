#include "app/cls_tooltip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include "app/text_table.h"
#include "platform/forms/control.h"
#include "platform/prompts.h"

namespace {

// The box for a control that cannot carry a tip, naming it.
void RefuseTool(const QString& name) {
  vb::MsgBox(GetFromINI(QStringLiteral("modGlobal"), QStringLiteral("NoToolTip"), {name}),
             vb::vbCritical | vb::vbOKOnly, Texts().AppName);
}

}  // namespace

clsToolTip::clsToolTip() {
  DefaultLook();
  showTimer_.setSingleShot(true);
  popTimer_.setSingleShot(true);
  QObject::connect(&showTimer_, &QTimer::timeout, this, [this] {
    vb::RunHandler("clsTooltip", "Show", [this] {
      // A tip names what is under the pointer now: not a tool the pointer has left
      // meanwhile, nor anything while a button is held (a drag under way).
      if (hover_ && hover_->underMouse() && QGuiApplication::mouseButtons() == Qt::NoButton)
        ShowTipNow(hover_);
    });
  });
  QObject::connect(&popTimer_, &QTimer::timeout, this,
                   [this] { vb::RunHandler("clsTooltip", "Hide", [this] { Hide(); }); });
}

clsToolTip::~clsToolTip() {
  for (auto& t : tools_) Watch(t->widget, false);
  delete tip_;
}

// Presses inside a scrolling control land on its viewport, so that is watched too.
void clsToolTip::Watch(QWidget* w, bool on) {
  if (!w) return;
  QWidget* viewport = nullptr;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) viewport = area->viewport();
  for (QWidget* x : {w, viewport}) {
    if (!x) continue;
    if (on)
      x->installEventFilter(this);
    else
      x->removeEventFilter(this);
  }
}

void clsToolTip::DefaultLook() {
  const QPalette pal = QApplication::palette();
  back_ = pal.color(QPalette::ToolTipBase);
  fore_ = pal.color(QPalette::ToolTipText);
  header_.clear();
  headerShow_ = false;
  std::copy(std::begin(kDefaultDelays), std::end(kDefaultDelays), delays_);
  std::fill(std::begin(margins_), std::end(margins_), 0);
  maxWidth_ = -1;
}

void clsToolTip::Reset() {
  showTimer_.stop();
  Hide();
  hover_ = nullptr;
  pressed_ = nullptr;
  DefaultLook();
  ApplyLook();
}

bool clsToolTip::Create(QWidget* window) {
  owner_ = window;
  if (tip_) return true;
  tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  tip_->setObjectName("tooltips_class");
  tip_->setTextFormat(Qt::PlainText);
  tip_->setAutoFillBackground(true);
  ApplyLook();
  return tip_ != nullptr;
}

quintptr clsToolTip::hWnd() const {
  return tip_ ? reinterpret_cast<quintptr>(tip_) : 0;
}

clsToolTip::Tool* clsToolTip::Find(QWidget* w) const {
  if (!w) return nullptr;
  for (auto& t : tools_)
    if (t->widget == w) return t.get();
  return nullptr;
}

QString clsToolTip::WithHeader(const QString& text) const {
  if (headerShow_ && !header_.isEmpty()) return header_ + "\r\n" + text;
  return text;
}

bool clsToolTip::fIsWindow(vb::Control& ctl) const {
  return ctl.IsWindowed() && ctl.Widget();
}

bool clsToolTip::AddTool(vb::Control& ctl, const QString& text) {
  if (!fIsWindow(ctl)) {
    RefuseTool(ctl.Name());
    return false;
  }
  return AddTool(ctl.Widget(), text);
}

bool clsToolTip::AddTool(QWidget* w, const QString& text) {
  if (!w) {
    RefuseTool({});
    return false;
  }
  if (!tip_) return false;
  if (Find(w)) return false;  // one tool per control; ToolText changes its text
  auto t = std::make_unique<Tool>();
  t->widget = w;
  if (!text.isEmpty()) {
    t->text = WithHeader(text);
    t->hasText = true;
  }
  bufferLen_ = std::max<int32_t>(bufferLen_, int32_t(t->text.size()) + 1);
  Watch(w, true);
  w->setAttribute(Qt::WA_Hover, true);
  // A tip shown for a control does not outlive it (its pointer may read null by now).
  t->gone = QObject::connect(w, &QObject::destroyed, this, [this](QObject* control) {
    if (TipVisible() && (!shownFor_ || shownFor_.data() == control)) Hide();
  });
  tools_.push_back(std::move(t));
  return true;
}

bool clsToolTip::RemoveTool(vb::Control& ctl) {
  return RemoveTool(ctl.Widget());
}

bool clsToolTip::RemoveTool(QWidget* w) {
  if (!tip_) return false;
  for (auto it = tools_.begin(); it != tools_.end(); ++it) {
    if ((*it)->widget == w && w) {
      Watch(w, false);
      QObject::disconnect((*it)->gone);
      tools_.erase(it);
      if (hover_ == w) hover_ = nullptr;
      if (shownFor_ == w) Hide();
      return true;
    }
  }
  return false;
}

bool clsToolTip::HasToolTip(vb::Control& ctl) const {
  return HasToolTip(ctl.Widget());
}
bool clsToolTip::HasToolTip(QWidget* w) const {
  return tip_ && Find(w);
}

QString clsToolTip::ToolText(vb::Control& ctl) const {
  return ToolText(ctl.Widget());
}
QString clsToolTip::ToolText(QWidget* w) const {
  if (!tip_) return {};
  const Tool* t = Find(w);
  if (!t) return {};
  // Read back through a buffer as long as the longest text handed over.
  return t->text.left(std::max(0, bufferLen_ - 1));
}

void clsToolTip::ToolText(vb::Control& ctl, const QString& text) {
  ToolText(ctl.Widget(), text);
}
void clsToolTip::ToolText(QWidget* w, const QString& text) {
  if (!tip_) return;
  if (text.isEmpty()) {
    RemoveTool(w);
    return;
  }
  Tool* t = Find(w);
  if (!t) return;  // setting a text never adds a tool
  t->text = WithHeader(text);
  t->hasText = true;
  bufferLen_ = std::max<int32_t>(bufferLen_, int32_t(t->text.size()) + 1);
  // The tip shown now follows at once. When none is shown while the pointer rests on
  // the control (it timed out, or the control had no text), the new text shows after
  // the initial delay, as on entering; a press keeps it away until the pointer leaves.
  if (shownFor_ == w && tip_->isVisible()) {
    tip_->setText(QString(t->text).replace("\r\n", "\n"));
    tip_->adjustSize();
    Place(QCursor::pos());
    popTimer_.start(delays_[TTDT_AUTOPOP]);  // a new text gets the whole display time
  } else if (hover_ == w && !TipVisible() && !showTimer_.isActive()) {
    Hover(w);
  }
}

int32_t clsToolTip::ToolCount() const {
  if (!tip_) return 0;
  int32_t n = 0;
  for (auto& t : tools_)
    if (t->widget) ++n;
  return n;
}

int32_t clsToolTip::BackColor() const {
  return tip_ ? vb::FromQColor(back_) : 0;
}
void clsToolTip::BackColor(int32_t c) {
  if (!tip_) return;
  back_ = vb::ToQColor(c);
  ApplyLook();
}
int32_t clsToolTip::ForeColor() const {
  return tip_ ? vb::FromQColor(fore_) : 0;
}
void clsToolTip::ForeColor(int32_t c) {
  if (!tip_) return;
  fore_ = vb::ToQColor(c);
  ApplyLook();
}

int32_t clsToolTip::DelayTime(int kind) const {
  if (!tip_) return 0;
  kind &= 3;
  return kind == TTDT_AUTOMATIC ? delays_[TTDT_INITIAL] : delays_[kind];
}

void clsToolTip::DelayTime(int kind, int32_t ms) {
  if (!tip_) return;
  kind &= 3;
  if (kind == TTDT_AUTOMATIC) {
    // One value sets all three in the usual proportions.
    delays_[TTDT_INITIAL] = ms;
    delays_[TTDT_AUTOPOP] = ms * 10;
    delays_[TTDT_RESHOW] = ms / 5;
  } else {
    delays_[kind] = ms;
  }
}

int32_t clsToolTip::Margin(int side) const {
  if (!tip_ || side < 0 || side > 3) return 0;
  return margins_[side];
}

void clsToolTip::Margin(int side, int32_t px) {
  if (!tip_ || side < 0 || side > 3) return;
  margins_[side] = px;
  ApplyLook();
}

int32_t clsToolTip::MaxTipWidth() const {
  if (!tip_) return 0;
  return int32_t(uint32_t(maxWidth_) & 0xFFFF);
}

void clsToolTip::MaxTipWidth(int32_t px) {
  if (!tip_) return;
  maxWidth_ = px < 1 ? -1 : px;
  ApplyLook();
}

void clsToolTip::ToolTipHeader(const QString& h) {
  header_ = h;
  headerShow_ = true;
}

void clsToolTip::ApplyLook() {
  if (!tip_) return;
  QPalette pal = tip_->palette();
  pal.setColor(QPalette::Window, back_);
  pal.setColor(QPalette::WindowText, fore_);
  tip_->setPalette(pal);
  tip_->setContentsMargins(margins_[0] + 2, margins_[1] + 1, margins_[2] + 2, margins_[3] + 1);
  // With a maximum width, long lines wrap there; line breaks in the text always break.
  tip_->setWordWrap(maxWidth_ > 0);
  tip_->setMaximumWidth(maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX);
}

bool clsToolTip::TipVisible() const {
  return tip_ && tip_->isVisible();
}

void clsToolTip::ShowTipNow(QWidget* w) {
  const Tool* t = Find(w);
  if (!tip_ || !t || !t->hasText) return;
  shownFor_ = w;
  tip_->setText(QString(t->text).replace("\r\n", "\n"));
  tip_->adjustSize();
  Place(QCursor::pos());
  tip_->show();
  popTimer_.start(delays_[TTDT_AUTOPOP]);
}

// Below the pointer, kept on its screen: above the pointer near the bottom edge,
// moved left near the right edge.
void clsToolTip::Place(const QPoint& pointer) {
  QPoint at = pointer + QPoint(0, 20);
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen && owner_) screen = owner_->screen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize size = tip_->size();
    if (at.y() + size.height() > area.bottom() + 1) at.setY(pointer.y() - 4 - size.height());
    at.setX(std::min(at.x(), area.right() + 1 - size.width()));
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
  }
  tip_->move(at);
}

void clsToolTip::Hide() {
  popTimer_.stop();
  if (tip_) tip_->hide();
  shownFor_ = nullptr;
}

// The pointer came onto a tool: its tip shows after the initial delay, or after the
// shorter reshow delay while another tip is up.
void clsToolTip::Hover(QWidget* w) {
  hover_ = w;
  showTimer_.start(TipVisible() ? delays_[TTDT_RESHOW] : delays_[TTDT_INITIAL]);
}

bool clsToolTip::eventFilter(QObject* o, QEvent* e) {
  if (!o->isWidgetType()) return false;
  QWidget* w = static_cast<QWidget*>(o);
  const QEvent::Type type = e->type();
  if (!Find(w)) {
    // The viewport of a scrolling tool: its pointer moves and presses are the tool's.
    if ((type != QEvent::MouseMove && type != QEvent::MouseButtonPress) || !Find(w->parentWidget()))
      return false;
    w = w->parentWidget();
  }
  switch (type) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      // A move counts as coming onto the tool too: no Enter reaches a control that
      // was already under the pointer when its window appeared. After a press the
      // tool shows no tip until the pointer has left it.
      if (pressed_ != w && (type == QEvent::Enter || hover_ != w)) Hover(w);
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
      pressed_ = type == QEvent::MouseButtonPress ? w : nullptr;
      showTimer_.stop();
      if (hover_ == w) hover_ = nullptr;
      if (shownFor_ == w) Hide();
      break;
    case QEvent::ToolTip:
      return true;  // our tip, not the widget's own
    default:
      break;
  }
  return false;
}

clsToolTip& oToolTip() {
  static clsToolTip* t = new clsToolTip;
  return *t;
}
