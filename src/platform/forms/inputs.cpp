/*
 * Implements the input controls on Qt widgets. TextBox wraps an inner QLineEdit or QPlainTextEdit,
 * which it replaces whenever MultiLine changes; ComboBox, ScrollBar and ProgressBar derive
 * directly from their Qt widgets. Qt signals become Fire calls on the control's Events, passing
 * its Index. Bulk changes are bracketed by blockSignals so that they fire no Click or Change. Each
 * constructor ends with InitWindowed. Each CopyFrom copies the shared control state, then its own
 * fields, then calls InitCopied. TextBox keeps its look in fields and re-applies all of it through
 * ApplyLook, because a rebuilt editor starts with Qt's defaults.
 */
#include "platform/forms/inputs.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>

namespace vb {

// ---- TextBox ----

TextBox::TextBox(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  setFocusPolicy(Qt::StrongFocus);
  // Build creates the first editor. From here on exactly one of line_ and multi_ is set, which
  // Text(), Editor() and the selection methods rely on.
  Build();
  InitWindowed();
}

QWidget* TextBox::Editor() const {
  return multiLine_ ? static_cast<QWidget*>(multi_) : line_;
}

void TextBox::Build() {
  // On the first Build neither editor exists, so the text starts empty. On later builds the old
  // editor's text carries over into the new one.
  const QString text = line_ || multi_ ? Text() : QString();
  delete line_;
  delete multi_;
  line_ = nullptr;
  multi_ = nullptr;
  QWidget* ed;
  if (multiLine_) {
    multi_ = new QPlainTextEdit(this);
    multi_->setPlainText(text);
    // Any textChanged fires Change, including changes made by Text(t) from code.
    QObject::connect(multi_, &QPlainTextEdit::textChanged, this,
                     [this] { Fire(Name(), "Change", events_->Change, index_); });
    ed = multi_;
  } else {
    line_ = new QLineEdit(this);
    line_->setText(text);
    QObject::connect(line_, &QLineEdit::textChanged, this,
                     [this] { Fire(Name(), "Change", events_->Change, index_); });
    ed = line_;
  }
  // The editor's key, mouse and focus events pass through eventFilter. The focus proxy sends focus
  // given to the TextBox on to the editor.
  ed->installEventFilter(this);
  setFocusProxy(ed);
  // The editor covers the whole TextBox; resizeEvent keeps it that way.
  ed->setGeometry(rect());
  ed->show();
  // A fresh editor has Qt's default palette, font and settings, so the stored look is applied to
  // it again.
  ApplyLook();
}

void TextBox::ApplyLook() {
  QWidget* ed = Editor();
  QPalette pal = ed->palette();
  pal.setColor(QPalette::Base, ToQColor(backColor_));
  pal.setColor(QPalette::Text, ToQColor(foreColor_));
  ed->setPalette(pal);
  ed->setFont(font_.ToQFont());
  const Qt::Alignment a = alignment_ == vbCenter         ? Qt::AlignHCenter
                          : alignment_ == vbRightJustify ? Qt::AlignRight
                                                         : Qt::AlignLeft;
  if (line_) {
    line_->setAlignment(a | Qt::AlignVCenter);
    line_->setReadOnly(locked_);
    // A MaxLength of 0 or less is passed to QLineEdit as 32767.
    line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    line_->setTextMargins(marginLeft_, 0, marginRight_, 0);
  } else {
    multi_->setReadOnly(locked_);
    QTextOption opt = multi_->document()->defaultTextOption();
    opt.setAlignment(a);
    multi_->document()->setDefaultTextOption(opt);
    // QPlainTextEdit has one document margin for all sides, so the larger margin is used. For
    // example, margins 1 and 4 give 4 on every side.
    multi_->document()->setDocumentMargin(std::max(marginLeft_, marginRight_));
  }
}

QString TextBox::Text() const {
  return line_ ? line_->text() : multi_->toPlainText();
}

void TextBox::Text(const QString& t) {
  if (line_)
    line_->setText(t);
  else
    multi_->setPlainText(t);
}

void TextBox::MultiLine(bool m) {
  if (m == multiLine_) return;
  multiLine_ = m;
  Build();
}

void TextBox::Alignment(int a) {
  alignment_ = a;
  ApplyLook();
}
void TextBox::Locked(bool l) {
  locked_ = l;
  ApplyLook();
}
void TextBox::MaxLength(int n) {
  maxLength_ = n;
  ApplyLook();
}
void TextBox::Margins(int left, int right) {
  marginLeft_ = left;
  marginRight_ = right;
  ApplyLook();
}
void TextBox::BackColor(int32_t c) {
  backColor_ = c;
  ApplyLook();
}
void TextBox::ForeColor(int32_t c) {
  foreColor_ = c;
  ApplyLook();
}
void TextBox::SetFont(const FontSpec& f) {
  font_ = f;
  ApplyLook();
}
void TextBox::SetFocus() {
  Editor()->setFocus();
}

int TextBox::SelStart() const {
  // Without a selection QLineEdit reports selectionStart as -1, so the cursor position is used
  // instead.
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return multi_->textCursor().selectionStart();
}

int TextBox::SelLength() const {
  if (line_) return int(line_->selectedText().size());
  const QTextCursor c = multi_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TextBox::SelStart(int s) {
  const int len = int(Text().size());
  // The position is clamped to the text. On a 10-character text, SelStart(50) puts the cursor at
  // 10 and SelStart(-3) at 0.
  s = std::clamp(s, 0, len);
  if (line_) {
    line_->setCursorPosition(s);
  } else {
    QTextCursor c = multi_->textCursor();
    c.setPosition(s);
    multi_->setTextCursor(c);
  }
}

void TextBox::SelLength(int n) {
  const int s = SelStart();
  const int len = int(Text().size());
  // The length is clamped so the selection ends at or before the end of the text. With 10
  // characters and SelStart 7, SelLength(5) selects 3.
  n = std::clamp(n, 0, len - s);
  if (line_) {
    line_->setSelection(s, n);
  } else {
    QTextCursor c = multi_->textCursor();
    c.setPosition(s);
    c.setPosition(s + n, QTextCursor::KeepAnchor);
    multi_->setTextCursor(c);
  }
}

QString TextBox::SelText() const {
  if (line_) return line_->selectedText();
  // QTextCursor separates lines with U+2029; each separator is turned into CR LF.
  return multi_->textCursor().selectedText().replace(QChar(0x2029), "\r\n");
}

void TextBox::SelectAll() {
  if (line_)
    line_->selectAll();
  else
    multi_->selectAll();
}

bool TextBox::eventFilter(QObject* o, QEvent* e) {
  if (o == Editor()) {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // The key's outcome is whatever RouteKey returns: when it returns true, the editor never
        // sees the key.
        return RouteKey(this, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // Mouse presses, releases and double-clicks go to RouteWidgetMouse and then still reach
        // the editor.
        RouteWidgetMouse(this, static_cast<QMouseEvent*>(e));
        break;
      case QEvent::FocusIn:
        Fire(Name(), "GotFocus", events_->GotFocus, index_);
        break;
      case QEvent::FocusOut:
        Fire(Name(), "LostFocus", events_->LostFocus, index_);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(o, e);
}

void TextBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The guard covers a resize that arrives while no editor exists.
  if (QWidget* ed = Editor()) ed->setGeometry(rect());
}

void TextBox::CopyFrom(const TextBox& t) {
  CopyControlState(t);
  multiLine_ = t.multiLine_;
  alignment_ = t.alignment_;
  locked_ = t.locked_;
  maxLength_ = t.maxLength_;
  marginLeft_ = t.marginLeft_;
  marginRight_ = t.marginRight_;
  backColor_ = t.backColor_;
  foreColor_ = t.foreColor_;
  font_ = t.font_;
  // Build makes the editor for the copied MultiLine and applies the copied look. The text is set
  // afterwards, because Build carries over this control's own text, not the template's.
  Build();
  Text(t.Text());
  InitCopied();
}

// ---- ComboBox ----

ComboBox::ComboBox(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  // Not editable, so the text can only be one of the items.
  setEditable(false);
  QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
    // currentIndexChanged gives -1 when the list is emptied or the selection is cleared; no Click
    // fires for that.
    if (i >= 0) Fire(Name(), "Click", events_->Click, index_);
  });
  InitWindowed();
}

void ComboBox::AddItem(const QString& item, int index) {
  // A list without a selection stays without one (the first item is not selected).
  const bool first = count() == 0;
  // QComboBox selects the first item added to an empty list, which would fire Click. Signals stay
  // blocked until setCurrentIndex(-1) has undone that selection.
  if (first) blockSignals(true);
  // An index out of range appends the item. With 3 items, index 5 or -1 adds it at the end.
  if (index < 0 || index > count())
    addItem(item);
  else
    insertItem(index, item);
  if (first) {
    setCurrentIndex(-1);
    blockSignals(false);
  }
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) Raise(ErrInvalidCall);
  removeItem(index);
}

void ComboBox::Clear() {
  // Clearing with signals blocked fires no Click for the lost selection.
  blockSignals(true);
  clear();
  blockSignals(false);
}

QString ComboBox::List(int index) const {
  return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::ListIndex(int i) {
  // -1 is accepted and clears the selection; anything else outside the items raises 380.
  if (i < -1 || i >= count()) Raise(ErrInvalidProperty);
  setCurrentIndex(i);
}

void ComboBox::Text(const QString& t) {
  // Qt::MatchFixedString matches the whole text without regard to case, so "apple" selects
  // "Apple".
  const int i = findText(t, Qt::MatchFixedString);
  if (i < 0) Raise(ErrTextReadOnly);
  setCurrentIndex(i);
}

double ComboBox::WidthForItems() const {
  QStyleOptionComboBox opt;
  opt.initFrom(this);
  opt.editable = isEditable();
  int widest = 0;
  // For each item, the style gives the size of a whole closed combo around that text, arrow and
  // frame included; the widest result wins. An empty list gives 0.
  for (int i = 0; i < count(); ++i) {
    const QSize text(fontMetrics().horizontalAdvance(itemText(i)), fontMetrics().height());
    widest = std::max(widest, style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this).width());
  }
  // Converts pixels into the container's units: 100 pixels at 15 twips per pixel give 1500.
  return double(widest) * EventUnitsX();
}

void ComboBox::hidePopup() {
  // The open state is read before hiding, so ChoiceMade runs only when a list was actually open.
  const bool wasOpen = view() && view()->isVisible();
  QComboBox::hidePopup();
  if (wasOpen && ChoiceMade) ChoiceMade();
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, which is masked off. Any other modifier lets the key
  // through to QComboBox. The handled key is accepted and not passed on.
  if (enter && ChoiceMade && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    ChoiceMade();
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void ComboBox::CopyFrom(const ComboBox& t) {
  CopyControlState(t);
  blockSignals(true);
  // Items are copied with signals blocked, and the copy starts with no selection, whatever the
  // template had selected.
  for (int i = 0; i < t.count(); ++i) addItem(t.itemText(i));
  setCurrentIndex(-1);
  blockSignals(false);
  InitCopied();
}

// ---- ScrollBar ----

ScrollBar::ScrollBar(QString name, ContainerWidget* container, Qt::Orientation o)
    : Windowed(std::move(name), container) {
  setOrientation(o);
  setRange(0, 32767);
  setSingleStep(1);
  setPageStep(1);
  QObject::connect(this, &QScrollBar::valueChanged, this, [this](int) {
    // While the thumb is held down, value changes fire Scroll; arrows, page clicks and code fire
    // Change.
    if (isSliderDown())
      Fire(Name(), "Scroll", events_->Scroll, index_);
    else
      Fire(Name(), "Change", events_->Change, index_);
  });
  // Fires Change once when a drag ends, since the drag itself fired only Scroll.
  QObject::connect(this, &QScrollBar::sliderReleased, this,
                   [this] { Fire(Name(), "Change", events_->Change, index_); });
  InitWindowed();
}

void ScrollBar::Value(int v) {
  // An out-of-range value raises 380 instead of being clamped by QScrollBar.
  if (v < minimum() || v > maximum()) Raise(ErrInvalidProperty);
  setValue(v);
}

void ScrollBar::CopyFrom(const ScrollBar& t) {
  CopyControlState(t);
  blockSignals(true);
  setOrientation(t.orientation());
  // The range is set before the value, because QScrollBar clamps a value to its current range.
  setRange(t.minimum(), t.maximum());
  setSingleStep(t.singleStep());
  setPageStep(t.pageStep());
  setValue(t.value());
  blockSignals(false);
  InitCopied();
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
  InitWindowed();
}

void ProgressBar::Value(int v) {
  if (v < minimum() || v > maximum()) Raise(ErrInvalidProperty);
  // QProgressBar paints at once when its bar grows by a pixel; the new value is painted
  // with the window's next paint instead, so that a loop stepping the bar pays for no
  // paint per step. Only the bar's own hold is lifted again: one its window holds is
  // the window's to lift.
  const bool heldHere = testAttribute(Qt::WA_ForceUpdatesDisabled);
  setUpdatesEnabled(false);
  setValue(v);
  if (!heldHere) setUpdatesEnabled(true);  // paints the new value with the next paint
}

void ProgressBar::CopyFrom(const ProgressBar& t) {
  CopyControlState(t);
  // The range goes first because QProgressBar ignores a value outside its current range. A
  // template at 300 of 0..500 would otherwise keep this copy at 0.
  setRange(t.minimum(), t.maximum());
  setValue(t.value());
  InitCopied();
}

}  // namespace vb
