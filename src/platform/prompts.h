#pragma once
// Message boxes, input boxes, the file, folder and colour dialogs, pop-up menus and
// modal shows all go through one service. The Qt implementation shows them; tests
// install ScriptedPrompts, which answers from a queue and records what was shown.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/prompt_title.h"  // the title used when a caller gives none

class QDialog;
class QMenu;
class QAction;
class QWidget;

namespace vb {

// MsgBox styles and results, numbered as the classic constants.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7
};

// One prompt as it was shown.
struct ShownPrompt {
  QString kind;  // "MsgBox", "InputBox", "OpenFile", "Folder", "Color", "Popup", "Modal"
  QString text;
  QString title;
  int style = 0;      // MsgBox style
  QStringList items;  // pop-up menu entries (visible, enabled ones); a file dialog's filters;
                      // a colour dialog's custom colours (#rrggbb)
  QString answer;     // what was answered, as text
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Returns one of MsgBoxResult.
  virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
  // Returns "" when cancelled.
  virtual QString InputBox(const QString& prompt, const QString& title, const QString& def) = 0;
  // Returns "" when cancelled.
  virtual QString OpenFile(const QString& title, const QString& dir, const QString& filter) = 0;
  virtual QString SaveFile(const QString& title, const QString& dir, const QString& filter) = 0;
  // Returns "" when cancelled.
  virtual QString BrowseForFolder(const QString& title, const QString& startDir) = 0;
  // Returns an invalid colour when cancelled. `custom`: the dialog's custom colours, in
  // order (the rest keep theirs).
  virtual QColor ChooseColor(const QColor& initial, const QString& title,
                             const std::vector<QColor>& custom = {}) = 0;
  // Shows a pop-up menu modally at a global position; the chosen action is triggered
  // before this returns. Returns the chosen action or nullptr.
  virtual QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) = 0;
  // Shows a dialog modally and returns its result code.
  virtual int ShowModal(QDialog* dialog) = 0;
};

// A file dialog filter in the classic form "Text (*.a)|*.a;*.b|Other|*.c" written in
// Qt's form "Text (*.a *.b);;Other (*.c)": each description with its own patterns.
// A filter without "|" is taken as Qt's form already.
QString QtFileFilter(const QString& filter);

// The service in force. Defaults to the Qt implementation.
Prompts& prompts();
void SetPrompts(std::unique_ptr<Prompts> p);

// MsgBox with the classic defaults: OK only, default title.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
QString InputBox(const QString& prompt, const QString& title = {}, const QString& def = {});

class QtPrompts : public Prompts {
 public:
  int MsgBox(const QString& text, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& def) override;
  QString OpenFile(const QString& title, const QString& dir, const QString& filter) override;
  QString SaveFile(const QString& title, const QString& dir, const QString& filter) override;
  QString BrowseForFolder(const QString& title, const QString& startDir) override;
  QColor ChooseColor(const QColor& initial, const QString& title,
                     const std::vector<QColor>& custom = {}) override;
  QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) override;
  int ShowModal(QDialog* dialog) override;
};

// Answers from a queue and records every prompt. An empty queue answers the
// natural default: MsgBox its first button (OK, Yes, Abort, Retry), every other
// prompt a cancel.
class ScriptedPrompts : public Prompts {
 public:
  // Queue answers in the order the prompts will come.
  void AnswerMsgBox(int result) { queue_.push_back(result); }
  void AnswerText(const QString& text) { queue_.push_back(text); }  // input, file, folder
  void AnswerColor(const QColor& c) { queue_.push_back(c); }
  // A pop-up menu answer: the entry's visible text (without '&'), or "" for none.
  void AnswerPopup(const QString& entryText) { queue_.push_back(QStringLiteral("popup:") + entryText); }
  // A modal show: the function may work the dialog and returns its result code.
  void AnswerModal(std::function<int(QDialog*)> f) { modal_.push_back(std::move(f)); }

  const std::vector<ShownPrompt>& shown() const { return shown_; }
  std::vector<ShownPrompt> Shown(const QString& kind) const;
  void ClearShown() { shown_.clear(); }
  bool QueueEmpty() const { return queue_.empty() && modal_.empty(); }

  int MsgBox(const QString& text, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& def) override;
  QString OpenFile(const QString& title, const QString& dir, const QString& filter) override;
  QString SaveFile(const QString& title, const QString& dir, const QString& filter) override;
  QString BrowseForFolder(const QString& title, const QString& startDir) override;
  QColor ChooseColor(const QColor& initial, const QString& title,
                     const std::vector<QColor>& custom = {}) override;
  QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) override;
  int ShowModal(QDialog* dialog) override;

 private:
  QVariant Take();
  QString TakeText(const QString& kind, const QString& text, const QString& title);
  std::deque<QVariant> queue_;
  std::deque<std::function<int(QDialog*)>> modal_;
  std::vector<ShownPrompt> shown_;
};

// Installs a ScriptedPrompts for the lifetime of the object (tests).
class ScopedScriptedPrompts {
 public:
  ScopedScriptedPrompts();
  ~ScopedScriptedPrompts();
  ScriptedPrompts* operator->() { return p_; }
  ScriptedPrompts& operator*() { return *p_; }

 private:
  ScriptedPrompts* p_;
};

}  // namespace vb
