#pragma once
// Buttons: command button (plain or graphical with a picture), option button (plain
// or graphical; one exclusive group per container), check box.

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include "platform/forms/container.h"

namespace vb {

enum ButtonStyleConst : int { vbButtonStandard = 0, vbButtonGraphical = 1 };

class CommandButton : public Windowed<QPushButton> {
 public:
  CommandButton(QString name, ContainerWidget* container);
  QString Caption() const { return caption_; }
  void Caption(const QString& c);
  const QImage& Picture() const { return picture_; }
  void Picture(const QImage& p);
  int Style() const { return style_; }
  void Style(int s);
  // Enter presses the default button of a form (drawn as such), Escape its cancel button.
  bool Default() const { return default_; }
  void Default(bool d) {
    default_ = d;
    setDefault(d);
  }
  bool Cancel() const { return cancel_; }
  void Cancel(bool c) { cancel_ = c; }
  // Value(true) presses the button (its Click runs).
  void Value(bool v);
  void CopyFrom(const CommandButton& t);

 private:
  void Refresh();
  QString caption_;
  QImage picture_;
  int style_ = vbButtonStandard;
  bool default_ = false;
  bool cancel_ = false;
};

class OptionButton : public Windowed<QPushButton> {
 public:
  OptionButton(QString name, ContainerWidget* container);
  QString Caption() const { return caption_; }
  void Caption(const QString& c);
  const QImage& Picture() const { return picture_; }
  void Picture(const QImage& p);
  int Style() const { return style_; }
  void Style(int s);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);
  // Setting Value true clears the other option buttons of the same container and
  // raises Click (also when set by code).
  bool Value() const { return value_; }
  void Value(bool v);
  void CopyFrom(const OptionButton& t);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void nextCheckState() override {}
  void ApplyContainer(ContainerWidget* from) override;

 private:
  QString caption_;
  QImage picture_;
  int style_ = vbButtonStandard;
  int32_t backColor_ = vbButtonFace;
  bool value_ = false;
};

enum CheckValueConst : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Windowed<QCheckBox> {
 public:
  CheckBox(QString name, ContainerWidget* container);
  QString Caption() const { return text(); }
  void Caption(const QString& c) { setText(c); }
  // Graphical: drawn as a button, pushed in while checked, with its picture.
  const QImage& Picture() const { return picture_; }
  void Picture(const QImage& p);
  int Style() const { return style_; }
  void Style(int s);
  // 0 unchecked, 1 checked, 2 grayed; a change raises Click.
  int Value() const;
  void Value(int v);
  void CopyFrom(const CheckBox& t);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QImage picture_;
  int style_ = vbButtonStandard;
};

}  // namespace vb
