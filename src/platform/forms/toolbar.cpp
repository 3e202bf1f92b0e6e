/*
 * Keeps an image list of keyed pictures and a toolbar of buttons backed by QActions, each numbered
 * from 1 in the order added. A button's click raises ButtonClick with the index and key it was
 * added with. Its icon comes from the image list set before the image is assigned.
 */
#include "platform/forms/toolbar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace vb {

int ImageList::Add(const QImage& picture, const QString& key) {
  // Keys are not checked here; Picture(key) finds the first picture with that key.
  items_.emplace_back(key, picture);
  return int(items_.size());
}

const QImage& ImageList::Picture(int index) const {
  if (index < 1 || index > int(items_.size())) Raise(ErrIndexOutOfBounds);
  return items_[size_t(index - 1)].second;
}

const QImage& ImageList::Picture(const QString& key) const {
  for (auto& i : items_)
    if (i.first == key) return i.second;
  Raise(ErrElementNotFound);
}

Toolbar::Toolbar(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  InitWindowed();
}

Toolbar::Button& Toolbar::Add(const QString& key, int style, int image, const QString& toolTip) {
  auto b = std::make_unique<Button>();
  b->Key = key;
  b->Style = style;
  b->Index = int(buttons_.size()) + 1;
  if (style == tbrSeparator) {
    // A separator's action gets no click handler.
    b->action = addSeparator();
  } else {
    b->action = addAction(QString());
    b->action->setCheckable(style == tbrCheck);
    b->action->setToolTip(toolTip);
    // Index and key are captured by value when the button is added, so ButtonClick reports them as
    // they were then.
    const int idx = b->Index;
    const QString k = key;
    QObject::connect(b->action, &QAction::triggered, this,
                     [this, idx, k] { Fire(objectName(), "ButtonClick", ButtonClick, idx, k); });
  }
  buttons_.push_back(std::move(b));
  Button& ref = *buttons_.back();
  // The button is stored before its image is set, because ButtonImage looks it up by index.
  if (image) ButtonImage(ref.Index, image);
  return ref;
}

Toolbar::Button& Toolbar::Buttons(int index) {
  if (index < 1 || index > int(buttons_.size())) Raise(ErrIndexOutOfBounds);
  return *buttons_[size_t(index - 1)];
}

Toolbar::Button& Toolbar::Buttons(const QString& key) {
  for (auto& b : buttons_)
    if (b->Key == key) return *b;
  Raise(ErrElementNotFound);
}

void Toolbar::ButtonEnabled(int index, bool e) {
  Buttons(index).action->setEnabled(e);
}
bool Toolbar::ButtonEnabled(int index) const {
  // The lookup is shared with the non-const overload, and nothing is changed through it.
  return const_cast<Toolbar*>(this)->Buttons(index).action->isEnabled();
}
void Toolbar::ButtonVisible(int index, bool v) {
  Buttons(index).action->setVisible(v);
}
void Toolbar::ButtonToolTip(int index, const QString& t) {
  Buttons(index).action->setToolTip(t);
}
bool Toolbar::ButtonValue(int index) const {
  return const_cast<Toolbar*>(this)->Buttons(index).action->isChecked();
}
void Toolbar::ButtonValue(int index, bool pressed) {
  Buttons(index).action->setChecked(pressed);
}

void Toolbar::ButtonImage(int index, int image) {
  Button& b = Buttons(index);
  // With no image list, or an image below 1, the icon is cleared; an image index past the end of
  // the list raises in Picture.
  if (!images_ || image < 1) {
    b.action->setIcon(QIcon());
    return;
  }
  const QImage& pic = images_->Picture(image);
  b.action->setIcon(QIcon(QPixmap::fromImage(pic)));
  // The toolbar has a single icon size, so the last picture set decides the icon size of every
  // button.
  setIconSize(pic.size());
}

}  // namespace vb
