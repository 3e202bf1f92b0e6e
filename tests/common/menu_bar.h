#pragma once
// Commands chosen from the main window's menu bar as a user does: a click on the menu's
// title, then a click on each item down to the command, through its submenus.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <initializer_list>

#include "mainform/main_form.h"

namespace testmenu {

// Clicks menu `menu` of the menu bar and then `items` in turn (submenus first, the
// command last). A hidden or disabled menu or item cannot be clicked: the menus close
// again, nothing runs, and the answer is false.
inline bool Choose(mainform::MainForm& w, const char* menu, std::initializer_list<const char*> items) {
  const auto closeAll = [] {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    return false;
  };
  QMenuBar* bar = w.MenuBar;
  QMenu* open = w.Menu(menu);
  if (!bar || !open || !open->menuAction()->isVisible() || !open->menuAction()->isEnabled()) return false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(open->menuAction()).center());
  if (!QTest::qWaitFor([&] { return open->isVisible(); }, 2000)) return closeAll();
  for (const char* name : items) {
    QAction* a = w.mnu(name);
    if (!a || !a->isVisible() || !a->isEnabled() || !open->actions().contains(a)) return closeAll();
    QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(a).center());
    if (QMenu* sub = a->menu()) {
      if (!QTest::qWaitFor([&] { return sub->isVisible(); }, 2000)) return closeAll();
      open = sub;
    }
  }
  QCoreApplication::processEvents();
  return true;
}

}  // namespace testmenu
