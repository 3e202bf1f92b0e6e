/*
 * Implements the three button kinds on top of Qt's buttons. CommandButton keeps its caption,
 * picture and style in fields and pushes them into the QPushButton through Refresh. OptionButton
 * keeps its own on/off state in value_ and paints itself, using the parent container's OptionsSet
 * list as the one exclusive group of that container. CheckBox leaves its state to QCheckBox and
 * paints itself only in graphical style. Each constructor connects the Qt signal that raises Click
 * before calling InitWindowed, and each CopyFrom copies the shared control state, then its own
 * fields, then calls InitCopied.
 */
#include "platform/forms/buttons.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vb {

namespace {

// A caption is greyed while its control is disabled, as Qt draws a disabled button.
QColor CaptionColor(const QWidget& w) {
  // Enabled captions use the program colour vbButtonText; disabled ones take the palette's
  // disabled button text.
  return w.isEnabled() ? ToQColor(vbButtonText) : w.palette().color(QPalette::Disabled, QPalette::ButtonText);
}

// A graphical option button or check box: a sunken frame while it is on, raised
// otherwise; picture centred, caption at the bottom.
void PaintGraphicalButton(QPainter& p, const QWidget& w, bool on, const QImage& picture,
                          const QString& text) {
  const QRect r = w.rect();
  const QColor light(255, 255, 255), dark(128, 128, 128), darker(64, 64, 64);
  // On, the top and left edges are dark and the bottom and right light, so the button looks pushed
  // in; off, the reverse.
  const QColor tl = on ? darker : light, br = on ? light : darker;
  p.setPen(tl);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(br);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(dark);
  p.drawRect(r.adjusted(1, 1, -2, -2));
  // Room for the caption at the bottom; with no caption it is 0, so the picture is centred in the
  // whole face.
  const int textH = text.isEmpty() ? 0 : w.fontMetrics().height();
  if (!picture.isNull()) {
    // The picture area leaves out the 2-pixel frame and the caption height: an 80x60 control with
    // a 13-pixel font gets a 76x43 area.
    const QRect area = r.adjusted(2, 2, -2, -2 - textH);
    QRect pr(QPoint(0, 0), picture.size());
    pr.moveCenter(area.center());
    // Shifting the picture one pixel down and right makes it look pressed.
    if (on) pr.translate(1, 1);
    if (w.isEnabled()) {
      p.drawImage(pr.topLeft(), picture);
    } else {
      // Greyed the way Qt greys a disabled button's icon.
      QStyleOption opt;
      opt.initFrom(&w);
      p.drawPixmap(pr.topLeft(),
                   w.style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(picture), &opt));
    }
  }
  if (textH) {
    p.setPen(CaptionColor(w));
    p.drawText(r.adjusted(2, 0, -2, -3), Qt::AlignHCenter | Qt::AlignBottom, text);
  }
}

}  // namespace

// ---- CommandButton ----

CommandButton::CommandButton(QString name, ContainerWidget* container)
    : Windowed(std::move(name), container) {
  // Without this Qt would make the button the default while it has focus; the default is set only
  // through Default().
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  QObject::connect(this, &QPushButton::clicked, this,
                   [this] { Fire(Name(), "Click", events_->Click, index_); });
  InitWindowed();
}

// An icon is shown only in graphical style with a picture; otherwise it is cleared, so switching
// back to standard style drops it.
void CommandButton::Refresh() {
  setText(caption_);
  if (style_ == vbButtonGraphical && !picture_.isNull()) {
    setIcon(QIcon(QPixmap::fromImage(picture_)));
    setIconSize(picture_.size());
  } else {
    setIcon(QIcon());
  }
}

void CommandButton::Caption(const QString& c) {
  caption_ = c;
  Refresh();
}
void CommandButton::Picture(const QImage& p) {
  picture_ = p;
  Refresh();
}
void CommandButton::Style(int s) {
  style_ = s;
  Refresh();
}
void CommandButton::Value(bool v) {
  // Value(false) does nothing; Value(true) goes through click(), so the clicked signal raises
  // Click as a real press would.
  if (v) click();
}

void CommandButton::CopyFrom(const CommandButton& t) {
  CopyControlState(t);
  caption_ = t.caption_;
  picture_ = t.picture_;
  style_ = t.style_;
  Refresh();
  InitCopied();
}

// ---- OptionButton ----

OptionButton::OptionButton(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  // Qt's checked state is not used: value_ holds it, and the empty nextCheckState keeps a click
  // from toggling anything.
  setCheckable(false);
  setAutoDefault(false);
  // A click always sets the value, so pressing a button that is already set raises Click again.
  QObject::connect(this, &QPushButton::clicked, this, [this] { Value(true); });
  InitWindowed();
}

void OptionButton::Caption(const QString& c) {
  caption_ = c;
  update();
}
void OptionButton::Picture(const QImage& p) {
  picture_ = p;
  update();
}
void OptionButton::Style(int s) {
  style_ = s;
  update();
}
void OptionButton::BackColor(int32_t c) {
  backColor_ = c;
  update();
}

void OptionButton::Value(bool v) {
  if (v) {
    // One exclusive group per container.
    if (auto* c = dynamic_cast<ContainerWidget*>(parentWidget())) {
      // Every entry is treated as an option button; an entry is cleared only while it is still a
      // child of this container and set.
      for (const QPointer<QWidget>& w : c->OptionsSet()) {
        auto* other = static_cast<OptionButton*>(w.data());
        if (other && other != this && other->parentWidget() == c && other->value_) {
          other->value_ = false;
          other->update();
        }
      }
      // After this the container's set list holds only this button.
      c->OptionsSet().assign(1, this);
    }
  }
  // Repainting only on a change, but Click below fires whenever v is true, even if the button was
  // already set.
  const bool changed = v != value_;
  value_ = v;
  if (changed) update();
  if (v) Fire(Name(), "Click", events_->Click, index_);
}

void OptionButton::ApplyContainer(ContainerWidget* from) {
  Windowed::ApplyContainer(from);
  // A set button moved into a container joins the ones set there.
  if (value_)
    if (auto* c = dynamic_cast<ContainerWidget*>(parentWidget())) {
      // Entries that are gone or no longer in this container are dropped before the button adds
      // itself.
      std::erase_if(c->OptionsSet(),
                    [c](const QPointer<QWidget>& w) { return !w || w->parentWidget() != c; });
      c->OptionsSet().emplace_back(this);
    }
}

void OptionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(backColor_));
  const QString text = CaptionShown(caption_);
  if (style_ == vbButtonGraphical) {
    PaintGraphicalButton(p, *this, value_, picture_, text);
    return;
  }
  const int d = 12;
  // A 12-pixel round indicator at the left, centred vertically: in a 20-pixel-high control its top
  // is at (20 - 12) / 2 = 4.
  const QRect ind(0, (r.height() - d) / 2, d, d);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(128, 128, 128));
  // Disabled, the indicator takes the window's colour and its mark the greyed caption's.
  p.setBrush(isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::Window));
  // Shrunk by one pixel so the pen's outline stays within the 12x12 square.
  p.drawEllipse(ind.adjusted(0, 0, -1, -1));
  if (value_) {
    p.setBrush(isEnabled() ? QColor(Qt::black) : CaptionColor(*this));
    // The mark is the indicator inset 3 pixels on each side.
    p.drawEllipse(ind.adjusted(3, 3, -4, -4));
  }
  p.setPen(CaptionColor(*this));
  // A caption longer than the control is wide takes further lines where the control is tall enough.
  p.drawText(r.adjusted(d + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

// value_ is not copied: the copy starts unset.
void OptionButton::CopyFrom(const OptionButton& t) {
  CopyControlState(t);
  caption_ = t.caption_;
  picture_ = t.picture_;
  style_ = t.style_;
  backColor_ = t.backColor_;
  InitCopied();
}

// ---- CheckBox ----

CheckBox::CheckBox(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  // stateChanged also fires when code sets the state, so Value(int) raises Click as well.
  QObject::connect(this, &QCheckBox::stateChanged, this,
                   [this](int) { Fire(Name(), "Click", events_->Click, index_); });
  InitWindowed();
}

int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked:
      return vbChecked;
    case Qt::PartiallyChecked:
      return vbGrayed;
    default:
      return vbUnchecked;
  }
}

void CheckBox::Value(int v) {
  // Only 0 to 2 are accepted; anything else raises before the box changes.
  if (v < 0 || v > 2) Raise(ErrInvalidProperty);
  // A grayed state needs a tristate box; tristate is only switched on here, never off.
  if (v == vbGrayed) setTristate(true);
  setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::Picture(const QImage& p) {
  picture_ = p;
  update();
}

void CheckBox::Style(int s) {
  style_ = s;
  update();
}

void CheckBox::paintEvent(QPaintEvent* e) {
  if (style_ != vbButtonGraphical) {
    QCheckBox::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  // Only Checked draws the button pushed in; a grayed box is drawn raised.
  PaintGraphicalButton(p, *this, checkState() == Qt::Checked, picture_, text());
}

bool CheckBox::hitButton(const QPoint& pos) const {
  // A graphical box has no indicator, so a press anywhere on it counts.
  return style_ == vbButtonGraphical ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

void CheckBox::CopyFrom(const CheckBox& t) {
  CopyControlState(t);
  setText(t.text());
  picture_ = t.picture_;
  style_ = t.style_;
  InitCopied();
}

}  // namespace vb
