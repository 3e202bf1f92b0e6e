#pragma once
// Input controls: text field, drop-down list combo, scroll bars, progress bar.

#include <QComboBox>
#include <QProgressBar>
#include <QScrollBar>

#include <functional>

#include "platform/forms/container.h"

class QLineEdit;
class QPlainTextEdit;

namespace vb {

// A text field, single-line or multi-line. Change fires on every change of Text,
// also when set by code.
class TextBox : public Windowed<QWidget> {
 public:
  TextBox(QString name, ContainerWidget* container);
  QString Text() const;
  void Text(const QString& t);
  bool MultiLine() const { return multiLine_; }
  void MultiLine(bool m);
  int Alignment() const { return alignment_; }
  void Alignment(int a);
  bool Locked() const { return locked_; }
  void Locked(bool l);
  int MaxLength() const { return maxLength_; }
  void MaxLength(int n);
  // Selection, in characters.
  int SelStart() const;
  void SelStart(int s);
  int SelLength() const;
  void SelLength(int n);
  QString SelText() const;
  void SelectAll();
  // Inner margins in pixels (left and right).
  void Margins(int left, int right);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);
  int32_t ForeColor() const { return foreColor_; }
  void ForeColor(int32_t c);
  FontSpec& Font() { return font_; }
  void SetFont(const FontSpec& f);
  void SetFocus();
  // The inner editor (QLineEdit or QPlainTextEdit).
  QWidget* Editor() const;
  void CopyFrom(const TextBox& t);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Build();
  void ApplyLook();
  bool multiLine_ = false;
  int alignment_ = vbLeftJustify;
  bool locked_ = false;
  int maxLength_ = 0;
  int marginLeft_ = 1, marginRight_ = 1;
  int32_t backColor_ = vbWindowBackground;
  int32_t foreColor_ = vbWindowText;
  FontSpec font_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

// A drop-down list: the text can only be one of the items. Click fires when the
// selected item changes, also by code.
class ComboBox : public Windowed<QComboBox> {
 public:
  ComboBox(QString name, ContainerWidget* container);
  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const;
  int ListIndex() const { return currentIndex(); }
  void ListIndex(int i);
  QString Text() const { return currentText(); }
  // Selects the item with that text; error 383 when there is none.
  void Text(const QString& t);
  void CopyFrom(const ComboBox& t);
  // The width, in its container's units, at which the closed list shows each item whole.
  double WidthForItems() const;

  // Runs when the user ends a choice: the open list closes (an entry clicked, Enter,
  // Escape, a click elsewhere) or Enter is pressed on the closed list. Typing the first
  // letters of an entry or the arrow keys on the closed list change the choice (Click)
  // without ending it.
  std::function<void()> ChoiceMade;

 protected:
  void hidePopup() override;
  void keyPressEvent(QKeyEvent* e) override;
};

// Scroll bar: Change fires when Value changes (also by code) and when a drag of the
// thumb ends; Scroll fires while the thumb is dragged.
class ScrollBar : public Windowed<QScrollBar> {
 public:
  ScrollBar(QString name, ContainerWidget* container, Qt::Orientation o);
  int Value() const { return value(); }
  void Value(int v);
  int Min() const { return minimum(); }
  void Min(int v) { setMinimum(v); }
  int Max() const { return maximum(); }
  void Max(int v) { setMaximum(v); }
  int SmallChange() const { return singleStep(); }
  void SmallChange(int v) { setSingleStep(v); }
  int LargeChange() const { return pageStep(); }
  void LargeChange(int v) { setPageStep(v); }
  void CopyFrom(const ScrollBar& t);
};
class HScrollBar : public ScrollBar {
 public:
  HScrollBar(QString name, ContainerWidget* container)
      : ScrollBar(std::move(name), container, Qt::Horizontal) {}
};
class VScrollBar : public ScrollBar {
 public:
  VScrollBar(QString name, ContainerWidget* container)
      : ScrollBar(std::move(name), container, Qt::Vertical) {}
};

// Progress bar; a Value outside Min..Max raises error 380.
class ProgressBar : public Windowed<QProgressBar> {
 public:
  ProgressBar(QString name, ContainerWidget* container);
  int Value() const { return value(); }
  void Value(int v);
  int Min() const { return minimum(); }
  void Min(int v) { setMinimum(v); }
  int Max() const { return maximum(); }
  void Max(int v) { setMaximum(v); }
  void CopyFrom(const ProgressBar& t);
};

}  // namespace vb
