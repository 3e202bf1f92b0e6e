#pragma once
// List view in report view: column headers with widths in twips, rows with key, text
// and sub-items, per-row colour and tool tip, multi-select, sorting by a column
// (ascending or descending, text without regard to letter case), and the events
// Click, DblClick, MouseUp and ColumnClick (with the header's index, from 1).

#include <QTreeWidget>

#include "platform/forms/container.h"

namespace vb {

enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

class ListView;

class ListItem {
 public:
  const QString& Key() const { return key_; }
  int Index() const;  // from 1, in the shown order
  QString Text() const;
  void Text(const QString& t);
  // Sub-item i (from 1) is the text of column i + 1.
  QString SubItems(int i) const;
  void SubItems(int i, const QString& t);
  bool Selected() const;
  void Selected(bool s);
  int32_t ForeColor() const { return foreColor_; }
  void ForeColor(int32_t c);
  QString ToolTipText() const;
  void ToolTipText(const QString& t);
  QString Tag;
  QTreeWidgetItem* Item() const { return item_; }

 private:
  friend class ListView;
  QString key_;
  int32_t foreColor_ = vbWindowText;
  QTreeWidgetItem* item_ = nullptr;
  ListView* view_ = nullptr;
};

class ListView : public Windowed<QTreeWidget> {
 public:
  ListView(QString name, ContainerWidget* container);
  ~ListView() override;

  // Column headers; width in the container's units.
  int AddColumn(const QString& key, const QString& text, double width, int alignment = vbLeftJustify);
  int ColumnCount() const { return columnCount(); }
  double ColumnWidth(int index) const;  // from 1
  void ColumnWidth(int index, double width);
  void ClearColumns();

  ListItem& Add(const QString& key, const QString& text);
  void Remove(int index);
  void Clear();
  int ListCount() const { return int(items_.size()); }
  ListItem& ListItems(int index);  // from 1, in the shown order
  ListItem& ListItems(const QString& key);
  ListItem* SelectedItem() const;

  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void MultiSelect(bool m);
  bool Sorted() const { return sorted_; }
  void Sorted(bool s);
  int SortKey() const { return sortKey_; }  // column from 0
  void SortKey(int k);
  int SortOrder() const { return sortOrder_; }
  void SortOrder(int o);

  std::function<void(int ColumnIndex)> ColumnClick;

  ListItem* ItemOf(QTreeWidgetItem* it) const;
  // Re-sorts when sorting is on (after rows or texts change).
  void ApplySort();
  void CopyFrom(const ListView&) {}

 protected:
  bool viewportEvent(QEvent* e) override;

 private:
  std::vector<std::unique_ptr<ListItem>> items_;
  std::vector<double> widths_;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = lvwAscending;
};

}  // namespace vb
