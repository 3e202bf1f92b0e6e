/*
 * Makes a tab strip without pages: a tab bar across the top of the widget, with a frame drawn
 * round the client area below it. A list of Tab records is kept at the same positions as the bar's
 * tabs. Every change the code makes to the bar runs with selecting_ set, so the bar's
 * currentChanged raises Click only for the user's choice, while Select raises Click itself.
 */
#include "platform/forms/tab_strip.h"

#include <QPainter>

namespace vb {

namespace {
// A tab bar whose tabs may all have one fixed width.
class FixedTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;
  int fixedPx = 0;

 protected:
  QSize tabSizeHint(int index) const override {
    QSize s = QTabBar::tabSizeHint(index);
    // Only the width is fixed; the height stays as the style gives it.
    if (fixedPx > 0) s.setWidth(fixedPx);
    return s;
  }
};
}  // namespace

TabStrip::TabStrip(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  bar_ = new FixedTabBar(this);
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(false);
  QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    // The bar reports −1 when its last tab goes, and selecting_ skips the changes made by the code
    // itself.
    if (i >= 0 && !selecting_) Fire(Name(), "Click", events_->Click, index_);
  });
  bar_->installEventFilter(this);
  InitWindowed();
}

void TabStrip::Renumber() {
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->Index = int(i) + 1;
}

TabStrip::Tab& TabStrip::Add(const QString& key, const QString& caption, int index) {
  // Only non-empty keys must be unique; any number of tabs may have an empty key.
  for (auto& t : tabs_)
    if (!key.isEmpty() && t->Key == key) Raise(ErrKeyNotUnique);
  // An index out of range appends. With three tabs, index 2 inserts at position 1, before the old
  // second tab, while 0, −1 or 4 append at position 3.
  const int pos = index < 1 || index > int(tabs_.size()) ? int(tabs_.size()) : index - 1;
  auto tab = std::make_unique<Tab>();
  tab->Key = key;
  tab->Caption = caption;
  Tab& ref = *tab;
  // Tabs are held by unique_ptr, so the returned reference survives later inserts that grow the
  // vector.
  tabs_.insert(tabs_.begin() + pos, std::move(tab));
  // Adding the first tab selects it, as the control does; no Click for that.
  selecting_ = true;
  bar_->insertTab(pos, caption);
  selecting_ = false;
  Renumber();
  return ref;
}

void TabStrip::Remove(int index) {
  if (index < 1 || index > int(tabs_.size())) Raise(ErrIndexOutOfBounds);
  tabs_.erase(tabs_.begin() + (index - 1));
  selecting_ = true;
  // Removing the selected tab makes the bar select another; that raises no Click.
  bar_->removeTab(index - 1);
  selecting_ = false;
  Renumber();
}

void TabStrip::Clear() {
  selecting_ = true;
  while (bar_->count()) bar_->removeTab(0);
  selecting_ = false;
  tabs_.clear();
}

TabStrip::Tab& TabStrip::Tabs(int index) {
  if (index < 1 || index > int(tabs_.size())) Raise(ErrIndexOutOfBounds);
  return *tabs_[size_t(index - 1)];
}

TabStrip::Tab& TabStrip::Tabs(const QString& key) {
  for (auto& t : tabs_)
    if (t->Key == key) return *t;
  Raise(ErrElementNotFound);
}

const TabStrip::Tab* TabStrip::SelectedItem() const {
  const int i = bar_->currentIndex();
  // The bar's index counts from 0 and is −1 when there are no tabs.
  return i >= 0 && i < int(tabs_.size()) ? tabs_[size_t(i)].get() : nullptr;
}

void TabStrip::Select(int index) {
  // The index is checked, raising when it is out of range, before the bar is touched.
  Tabs(index);
  // Selecting by code raises Click at once, also when the tab was selected already.
  selecting_ = true;
  bar_->setCurrentIndex(index - 1);
  selecting_ = false;
  Fire(Name(), "Click", events_->Click, index_);
}

void TabStrip::Select(const QString& key) {
  Select(Tabs(key).Index);
}

void TabStrip::SetCaption(int index, const QString& caption) {
  Tabs(index).Caption = caption;
  bar_->setTabText(index - 1, caption);
}

void TabStrip::TabFixedWidth(double w) {
  fixedWidth_ = w;
  // Pixels come from units: 1200 twips at 15 per pixel gives 80 px per tab. Without a container,
  // twips per pixel is used.
  const double u = container_ ? container_->UnitsPerPixelX() : TwipsPerPixelX;
  static_cast<FixedTabBar*>(bar_)->fixedPx = RoundPx(w / u);
  // Make the bar re-measure its tabs.
  bar_->setIconSize(bar_->iconSize());
  bar_->adjustSize();
  bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

double TabStrip::ClientLeft() const {
  return left_ + 2 * EventUnitsX();
}
double TabStrip::ClientTop() const {
  // The client area starts 2 pixels below the tab bar and leaves 2 pixels on the other sides.
  return top_ + (bar_->sizeHint().height() + 2) * EventUnitsY();
}
// Four frame pixels come off the width: a width of 3000 at 15 units per pixel leaves 2940, and the
// result never drops below 0.
double TabStrip::ClientWidth() const {
  return std::max(0.0, width_ - 4 * EventUnitsX());
}
double TabStrip::ClientHeight() const {
  return std::max(0.0, height_ - (bar_->sizeHint().height() + 4) * EventUnitsY());
}

void TabStrip::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void TabStrip::paintEvent(QPaintEvent*) {
  // The frame around the client area.
  QPainter p(this);
  const int top = bar_->sizeHint().height();
  // The rectangle is one pixel smaller, so the right and bottom lines fall inside the widget.
  // Light top and left lines with dark bottom and right lines draw a raised frame.
  const QRect r(0, top, width() - 1, height() - top - 1);
  p.setPen(QColor(255, 255, 255));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(64, 64, 64));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

void TabStrip::CopyFrom(const TabStrip& t) {
  CopyControlState(t);
  // Tabs are copied by key and caption only, and the fixed width is then worked out again from
  // this strip's container units.
  for (auto& tab : t.tabs_) Add(tab->Key, tab->Caption);
  TabFixedWidth(t.fixedWidth_);
  InitCopied();
}

}  // namespace vb
