#pragma once
// Menus: a menu bar of a form with sub-menus, items and separators.
//
//   Menu& mnuFile = form.AddMenu("mnuFile", "&File");
//   Menu& mnuSave = mnuFile.Add("mnuSave", "&Save\tCtrl+S");   // text after a tab is
//   mnuSave.Shortcut(QKeySequence("Ctrl+S"));                  // only shown; this is real
//   mnuSave.Click = [](int) { ... };
//   vb::PopupMenu(mnuElement);   // modal at the pointer; the handler runs before it returns
//
// An item is usable only while it and every menu above it are enabled and visible:
// disabling a top menu disables its items' shortcuts too.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace vb {

class Form;

class Menu {
 public:
  Menu(QString name, QString caption, Menu* parent, QWidget* owner);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const QString& Name() const { return name_; }
  int Index() const { return index_; }
  void Index(int i) { index_ = i; }

  // Adds an item (or sub-menu) at the end; a caption "-" makes a separator.
  Menu& Add(const QString& name, const QString& caption);
  Menu& AddSeparator(const QString& name = QStringLiteral("-"));
  // Removes an item made by Add (menu control-array elements).
  void Remove(Menu& child);
  const std::vector<std::unique_ptr<Menu>>& Items() const { return items_; }
  Menu* Parent() const { return parent_; }

  QString Caption() const { return caption_; }
  void Caption(const QString& c);
  bool Visible() const { return visible_; }
  void Visible(bool v);
  bool Enabled() const { return enabled_; }
  void Enabled(bool e);
  bool Checked() const { return checked_; }
  void Checked(bool c);
  QKeySequence Shortcut() const;
  void Shortcut(const QKeySequence& k);

  // Whether the item can be chosen now (it and all menus above it enabled and visible).
  bool Usable() const;

  std::function<void(int Index)> Click;

  QAction* Action() const { return action_; }
  // The menu of a sub-menu (made when its first item is added).
  QMenu* SubMenu();

  // Re-applies the enabled and visible states to the actions.
  void Refresh();

 private:
  QString name_;
  QString caption_;
  int index_ = -1;
  bool visible_ = true;
  bool enabled_ = true;
  bool checked_ = false;
  Menu* parent_;
  QWidget* owner_;
  QAction* action_ = nullptr;
  QMenu* menu_ = nullptr;
  std::vector<std::unique_ptr<Menu>> items_;
};

// Shows a menu's items modally at the pointer (through the Prompts service).
// The chosen item's Click runs before this returns. Returns the chosen item or nullptr.
Menu* PopupMenu(Menu& menu);

}  // namespace vb
