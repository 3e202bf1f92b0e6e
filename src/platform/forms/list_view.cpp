/*
 * A report-style list view built on a Qt tree widget. Each row is a ListItem owned by items_. It
 * points at a Row tree item that stores the ListItem's address under kKeyRole, which is how ItemOf
 * maps Qt's items back to rows. Adding a row or changing a text calls ApplySort, which re-sorts
 * only while sorting is on. Column widths are kept in container units in widths_ and converted to
 * pixels when set. Header clicks and viewport mouse events are passed on as ColumnClick, MouseUp,
 * Click and DblClick events.
 */
#include "platform/forms/list_view.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace vb {

namespace {
// The role has two uses: on column 0 of a row it holds the ListItem pointer, and on the header
// item it holds each column's key string.
constexpr int kKeyRole = Qt::UserRole + 1;

// Rows compare their texts without regard to letter case.
class Row : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    // A row that is not in a tree widget compares column 0.
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(col).compare(other.text(col), Qt::CaseInsensitive) < 0;
  }
};
}  // namespace

// ---- ListItem ----

int ListItem::Index() const {
  // Qt's index starts at 0 and is -1 for an item it cannot find, so such a row gives 0 here.
  return view_->indexOfTopLevelItem(item_) + 1;
}
QString ListItem::Text() const {
  return item_->text(0);
}
void ListItem::Text(const QString& t) {
  item_->setText(0, t);
  view_->ApplySort();
}
QString ListItem::SubItems(int i) const {
  return item_->text(i);
}
void ListItem::SubItems(int i, const QString& t) {
  // Sub-item 0 would be the row's Text, so writes accept only columns 1 to columnCount() - 1;
  // reads are not checked.
  if (i < 1 || i >= view_->columnCount()) Raise(ErrInvalidProperty);
  item_->setText(i, t);
  view_->ApplySort();
}
bool ListItem::Selected() const {
  return item_->isSelected();
}
void ListItem::Selected(bool s) {
  // In single selection, other rows are cleared first so that at most one row stays selected.
  if (s && !view_->MultiSelect()) view_->clearSelection();
  item_->setSelected(s);
  // NoUpdate moves the current item without touching the selection, so SelectedItem then finds
  // this row.
  if (s) view_->setCurrentItem(item_, 0, QItemSelectionModel::NoUpdate);
}
void ListItem::ForeColor(int32_t c) {
  foreColor_ = c;
  for (int i = 0; i < view_->columnCount(); ++i) item_->setForeground(i, ToQColor(c));
}
QString ListItem::ToolTipText() const {
  return item_->toolTip(0);
}
void ListItem::ToolTipText(const QString& t) {
  // Column 0 always gets the tip, even when the column count is 0.
  for (int i = 0; i < std::max(1, view_->columnCount()); ++i) item_->setToolTip(i, t);
}

// ---- ListView ----

ListView::ListView(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  QObject::connect(header(), &QHeaderView::sectionClicked, this,
                   [this](int section) { Fire(Name(), "ColumnClick", ColumnClick, section + 1); });
  InitWindowed();
}

ListView::~ListView() {
  items_.clear();
}

int ListView::AddColumn(const QString& key, const QString& text, double width, int alignment) {
  // A new tree widget starts with one untitled column; the headers added count.
  const int n = int(widths_.size());
  // Example: the first AddColumn has n = 0 and takes the untitled column 0; the second has n = 1,
  // makes two columns and returns 2.
  setColumnCount(n + 1);
  QTreeWidgetItem* h = headerItem();
  h->setText(n, text);
  h->setData(n, kKeyRole, key);
  h->setTextAlignment(n, alignment == vbRightJustify ? Qt::AlignRight
                         : alignment == vbCenter     ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
  widths_.push_back(width);
  // The width must be pushed first, because ColumnWidth checks the index against widths_.
  ColumnWidth(n + 1, width);
  return n + 1;
}

double ListView::ColumnWidth(int index) const {
  if (index < 1 || index > int(widths_.size())) Raise(ErrIndexOutOfBounds);
  return widths_[size_t(index - 1)];
}

void ListView::ColumnWidth(int index, double width) {
  if (index < 1 || index > int(widths_.size())) Raise(ErrIndexOutOfBounds);
  widths_[size_t(index - 1)] = width;
  // Example: 1500 twips at 15 units per pixel sets 100 px.
  const double u = container_ ? container_->UnitsPerPixelX() : TwipsPerPixelX;
  setColumnWidth(index - 1, RoundPx(width / u));
}

void ListView::ClearColumns() {
  widths_.clear();
  // One column is kept, and widths_ is empty, so the next AddColumn reuses column 0.
  setColumnCount(1);
  headerItem()->setText(0, QString());
}

ListItem& ListView::Add(const QString& key, const QString& text) {
  // Empty keys may repeat; only non-empty keys must be unique.
  if (!key.isEmpty())
    for (auto& i : items_)
      if (i->key_ == key) Raise(ErrKeyNotUnique);
  auto li = std::make_unique<ListItem>();
  li->key_ = key;
  li->view_ = this;
  // Giving the view as parent appends the row at the top level.
  li->item_ = new Row(this);
  li->item_->setText(0, text);
  li->item_->setData(0, kKeyRole, QVariant::fromValue<void*>(li.get()));
  items_.push_back(std::move(li));
  ApplySort();
  return *items_.back();
}

ListItem* ListView::ItemOf(QTreeWidgetItem* it) const {
  return it ? static_cast<ListItem*>(it->data(0, kKeyRole).value<void*>()) : nullptr;
}

ListItem& ListView::ListItems(int index) {
  // topLevelItem returns null for out-of-range indexes, including 0 and below.
  QTreeWidgetItem* it = topLevelItem(index - 1);
  if (!it) Raise(ErrIndexOutOfBounds);
  return *ItemOf(it);
}

ListItem& ListView::ListItems(const QString& key) {
  for (auto& i : items_)
    if (i->key_ == key) return *i;
  Raise(ErrElementNotFound);
}

void ListView::Remove(int index) {
  ListItem& li = ListItems(index);
  QTreeWidgetItem* it = li.item_;
  // `it` was saved first, because erasing destroys the ListItem that `li` refers to.
  items_.erase(std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &li; }));
  delete it;
}

void ListView::Clear() {
  // The tree items are deleted first, then the ListItems that point at them.
  clear();
  items_.clear();
}

ListItem* ListView::SelectedItem() const {
  // The focused row is preferred when it is selected; otherwise the first selected row is used.
  if (QTreeWidgetItem* it = currentItem(); it && it->isSelected()) return ItemOf(it);
  const auto sel = selectedItems();
  return sel.isEmpty() ? nullptr : ItemOf(sel.first());
}

void ListView::MultiSelect(bool m) {
  setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::Sorted(bool s) {
  sorted_ = s;
  ApplySort();
}
void ListView::SortKey(int k) {
  sortKey_ = k;
  ApplySort();
}
void ListView::SortOrder(int o) {
  sortOrder_ = o;
  ApplySort();
}

void ListView::ApplySort() {
  if (!sorted_) return;
  // A sort key beyond the last column leaves the order as it is.
  if (sortKey_ < 0 || sortKey_ >= std::max(1, columnCount())) return;
  sortItems(sortKey_, sortOrder_ == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ListView::viewportEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      // The base class handles the event first, so selection is up to date when the handlers run.
      const bool r = QTreeWidget::viewportEvent(e);
      const QPointF p = me->position();
      Fire(Name(), "MouseUp", events_->MouseUp, index_, ButtonFromQt(Qt::MouseButtons(me->button())),
           ShiftFromQt(me->modifiers()), float(p.x() * EventUnitsX()), float(p.y() * EventUnitsY()));
      // A release over empty space fires only MouseUp.
      if (me->button() == Qt::LeftButton && itemAt(p.toPoint()))
        Fire(Name(), "Click", events_->Click, index_);
      return r;
    }
    case QEvent::MouseButtonDblClick: {
      const bool r = QTreeWidget::viewportEvent(e);
      Fire(Name(), "DblClick", events_->DblClick, index_);
      return r;
    }
    default:
      return QTreeWidget::viewportEvent(e);
  }
}

}  // namespace vb
