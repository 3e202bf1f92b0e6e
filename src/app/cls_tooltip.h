#pragma once
// clsToolTip: one tooltip window of a form, with one tool per control that has a
// window of its own. Tip texts can change while the pointer rests on the control
// and may hold line breaks; colours, delays, margins and the maximum width are
// settable. oToolTip() is the program's one instance.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/control.h"

class QLabel;
class QWidget;

// Delay kinds (only the two low bits of a kind count).
enum TipDelayConst : int { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

class clsToolTip : public QObject {
 public:
  clsToolTip();
  ~clsToolTip() override;

  // Tools of controls. A light-weight control has no window: AddTool shows the
  // "cannot have a tool tip" box and answers False.
  bool AddTool(vb::Control& ctl, const QString& text = {});
  bool AddTool(QWidget* w, const QString& text = {});
  bool RemoveTool(vb::Control& ctl);
  bool RemoveTool(QWidget* w);
  bool HasToolTip(vb::Control& ctl) const;
  bool HasToolTip(QWidget* w) const;
  QString ToolText(vb::Control& ctl) const;
  QString ToolText(QWidget* w) const;
  void ToolText(vb::Control& ctl, const QString& text);
  void ToolText(QWidget* w, const QString& text);
  int32_t ToolCount() const;
  bool fIsWindow(vb::Control& ctl) const;

  int32_t BackColor() const;
  void BackColor(int32_t c);
  int32_t ForeColor() const;
  void ForeColor(int32_t c);
  bool Create(QWidget* window);
  int32_t DelayTime(int kind) const;
  void DelayTime(int kind, int32_t ms);
  int32_t Margin(int side) const;
  void Margin(int side, int32_t px);
  int32_t MaxTipWidth() const;
  void MaxTipWidth(int32_t px);
  quintptr hWnd() const;
  quintptr ToolTipHandle() const { return hWnd(); }
  QString ToolTipHeader() const { return header_; }
  void ToolTipHeader(const QString& h);
  bool ToolTipHeaderShow() const { return headerShow_; }
  void ToolTipHeaderShow(bool s) { headerShow_ = s; }

  // The tip window and what it shows (for the display and tests).
  QLabel* TipWindow() const { return tip_; }
  bool TipVisible() const;
  // Shows the tip of a tool at once, as when the initial delay has passed.
  void ShowTipNow(QWidget* w);
  // The tip hidden, no pointer or press recorded, and the look and delays as at the
  // start. The tools stay: they go with their controls.
  void Reset();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Tool {
    QPointer<QWidget> widget;
    QString text;
    bool hasText = false;
    QMetaObject::Connection gone;  // the control's end, which takes its tip along
  };
  Tool* Find(QWidget* w) const;
  QString WithHeader(const QString& text) const;
  void ApplyLook();
  void DefaultLook();
  void Hide();
  void Place(const QPoint& pointer);
  void Hover(QWidget* w);
  void Watch(QWidget* w, bool on);

  QPointer<QWidget> owner_;
  QLabel* tip_ = nullptr;
  std::vector<std::unique_ptr<Tool>> tools_;
  int32_t bufferLen_ = 0;
  QString header_;
  bool headerShow_ = false;
  QColor back_, fore_;
  static constexpr int32_t kDefaultDelays[4] = {500, 100, 5000, 500};  // automatic, reshow, auto-pop, initial
  int32_t delays_[4] = {};
  int32_t margins_[4] = {0, 0, 0, 0};
  int32_t maxWidth_ = -1;
  QTimer showTimer_, popTimer_;
  QPointer<QWidget> hover_;  // the tool under the pointer
  QPointer<QWidget> shownFor_;
  QPointer<QWidget> pressed_;  // pressed since the pointer entered: no tip until it leaves
};

// The program's one tooltip object, made on first use.
clsToolTip& oToolTip();
