#include "platform/forms/menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "platform/forms/control.h"
#include "platform/prompts.h"

namespace vb {

namespace {
// The menu shown as a pop-up now: its own state and that of the menus above it do not count.
const Menu* g_popupRoot = nullptr;
}  // namespace

Menu::Menu(QString name, QString caption, Menu* parent, QWidget* owner)
    : name_(std::move(name)), caption_(std::move(caption)), parent_(parent), owner_(owner) {
  action_ = new QAction(caption_ == "-" ? QString() : caption_, owner_);
  action_->setObjectName(name_);
  if (caption_ == "-") action_->setSeparator(true);
  // Real shortcuts work wherever the owner window is active, popup-only menus included.
  action_->setShortcutContext(Qt::WindowShortcut);
  if (owner_) owner_->addAction(action_);
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    if (Usable()) Fire(name_, "Click", Click, index_);
  });
  Refresh();
}

Menu::~Menu() {
  items_.clear();
  delete menu_;
  delete action_;
}

Menu& Menu::Add(const QString& name, const QString& caption) {
  QMenu* m = SubMenu();
  items_.push_back(std::make_unique<Menu>(name, caption, this, owner_));
  Menu& item = *items_.back();
  m->addAction(item.action_);
  item.Refresh();
  return item;
}

Menu& Menu::AddSeparator(const QString& name) {
  return Add(name, QStringLiteral("-"));
}

void Menu::Remove(Menu& child) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &child; });
  if (it != items_.end()) items_.erase(it);
}

QMenu* Menu::SubMenu() {
  if (!menu_) {
    menu_ = new QMenu(caption_);
    menu_->setObjectName(name_);
    action_->setMenu(menu_);
  }
  return menu_;
}

void Menu::Caption(const QString& c) {
  caption_ = c;
  action_->setText(c);
  if (menu_) menu_->setTitle(c);
}

void Menu::Visible(bool v) {
  visible_ = v;
  Refresh();
}
void Menu::Enabled(bool e) {
  enabled_ = e;
  Refresh();
}
void Menu::Checked(bool c) {
  checked_ = c;
  action_->setCheckable(c || action_->isCheckable());
  action_->setChecked(c);
}

QKeySequence Menu::Shortcut() const {
  return action_->shortcut();
}
void Menu::Shortcut(const QKeySequence& k) {
  action_->setShortcut(k);
}

bool Menu::Usable() const {
  for (const Menu* m = this; m && m != g_popupRoot; m = m->parent_)
    if (!m->enabled_ || !m->visible_) return false;
  return true;
}

void Menu::Refresh() {
  // Greyed when disabled itself or under a disabled menu; hidden only by its own flag.
  action_->setVisible(visible_);
  action_->setEnabled(this == g_popupRoot || Usable());
  for (auto& i : items_) i->Refresh();
}

Menu* PopupMenu(Menu& menu) {
  QMenu* m = menu.SubMenu();
  // A pop-up of a menu that is hidden from the bar still offers its items.
  const Menu* outer = g_popupRoot;
  g_popupRoot = &menu;
  menu.Refresh();
  QPointer<QAction> chosen = prompts().PopupMenu(m, QCursor::pos());
  g_popupRoot = outer;
  menu.Refresh();
  if (!chosen) return nullptr;
  std::function<Menu*(Menu&)> find = [&](Menu& x) -> Menu* {
    if (x.Action() == chosen) return &x;
    for (auto& i : x.Items())
      if (Menu* r = find(*i)) return r;
    return nullptr;
  };
  return find(menu);
}

}  // namespace vb
