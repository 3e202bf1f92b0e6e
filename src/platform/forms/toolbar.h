#pragma once
// Image list and toolbar: buttons by index (from 1) and key, separators, pictures
// from an image list; ButtonClick hands over the button's index and key.

#include <QImage>
#include <QToolBar>

#include "platform/forms/container.h"

class QAction;

namespace vb {

class ImageList {
 public:
  // Adds a picture; index from 1.
  int Add(const QImage& picture, const QString& key = {});
  const QImage& Picture(int index) const;
  const QImage& Picture(const QString& key) const;
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::pair<QString, QImage>> items_;
};

enum ToolbarButtonStyle : int { tbrDefault = 0, tbrCheck = 1, tbrSeparator = 3 };

class Toolbar : public Windowed<QToolBar> {
 public:
  struct Button {
    QString Key;
    int Index = 0;  // from 1
    int Style = tbrDefault;
    QAction* action = nullptr;
  };
  Toolbar(QString name, ContainerWidget* container);

  void SetImageList(const ImageList* list) { images_ = list; }
  // Adds a button; image is an index (from 1) into the image list, or 0 for none.
  Button& Add(const QString& key, int style = tbrDefault, int image = 0, const QString& toolTip = {});
  int ButtonCount() const { return int(buttons_.size()); }
  Button& Buttons(int index);
  Button& Buttons(const QString& key);
  void ButtonEnabled(int index, bool e);
  bool ButtonEnabled(int index) const;
  void ButtonVisible(int index, bool v);
  void ButtonToolTip(int index, const QString& t);
  // Pressed state of a check-style button.
  bool ButtonValue(int index) const;
  void ButtonValue(int index, bool pressed);
  void ButtonImage(int index, int image);

  std::function<void(int ButtonIndex, const QString& Key)> ButtonClick;
  void CopyFrom(const Toolbar&) {}

 private:
  const ImageList* images_ = nullptr;
  std::vector<std::unique_ptr<Button>> buttons_;
};

}  // namespace vb
