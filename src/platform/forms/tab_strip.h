#pragma once
// A tab strip without pages: tabs by key and caption, a fixed tab width, the
// selected tab's key, and the client area below the tabs in the container's units.
// Selecting a tab, by the user or by code, raises Click before the call returns.

#include <QTabBar>

#include "platform/forms/container.h"

namespace vb {

class TabStrip : public Windowed<QWidget> {
 public:
  struct Tab {
    QString Key;
    QString Caption;
    QString ToolTipText;
    int Index = 0;  // from 1
  };
  TabStrip(QString name, ContainerWidget* container);

  Tab& Add(const QString& key, const QString& caption, int index = -1);
  void Remove(int index);
  void Clear();
  int TabCount() const { return int(tabs_.size()); }
  Tab& Tabs(int index);  // from 1
  Tab& Tabs(const QString& key);
  // The selected tab (nullptr when there is none).
  const Tab* SelectedItem() const;
  void Select(int index);  // raises Click
  void Select(const QString& key);
  // Fixed tab width in the container's units (0: each tab as wide as its caption).
  double TabFixedWidth() const { return fixedWidth_; }
  void TabFixedWidth(double w);
  void SetCaption(int index, const QString& caption);

  double ClientLeft() const;
  double ClientTop() const;
  double ClientWidth() const;
  double ClientHeight() const;

  QTabBar* Bar() const { return bar_; }
  void CopyFrom(const TabStrip& t);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void Renumber();
  QTabBar* bar_;
  std::vector<std::unique_ptr<Tab>> tabs_;
  double fixedWidth_ = 0;
  bool selecting_ = false;
};

}  // namespace vb
