/*
 * Sends every prompt through one Prompts object held in a static unique_ptr. prompts() makes the
 * Qt implementation on first use, and SetPrompts replaces it, which ScopedScriptedPrompts does for
 * its lifetime. The free MsgBox and InputBox put DefaultTitle in place of an empty title before
 * they delegate. QtPrompts turns the classic style bits into Qt dialogs and a message box that
 * shortens its text to fit the screen. ScriptedPrompts takes answers from queues in call order and
 * records each prompt, which tests read back by kind.
 */
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

#include "platform/program_folder.h"

namespace vb {

namespace {
std::unique_ptr<Prompts>& current() {
  static std::unique_ptr<Prompts> p;
  return p;
}
QString TitleOr(const QString& t) {
  return t.isEmpty() ? DefaultTitle() : t;
}

// The program's icon, which every message box carries whether or not a window of the
// program is active (a box without an active window would otherwise have none).
QIcon ProgramIcon() {
  const QString file = ProgramFile(QStringLiteral("icon32.ico"));
  return QFile::exists(file) ? QIcon(file) : QIcon();
}

// Gives a menu entry's text as shown: "&&" becomes '&', every other '&' is dropped, and everything
// from a tab onward is cut, so "Save &As...\tCtrl+S" gives "Save As...".
QString PlainText(QString s) {
  // "&&" is a literal ampersand, a single '&' marks a mnemonic.
  s.replace("&&", QString(QChar(0x1)));
  s.remove('&');
  s.replace(QChar(0x1), "&");
  int tab = s.indexOf('\t');
  return tab >= 0 ? s.left(tab) : s;
}

// A message box that is never taller or wider than the screen it shows on. A text too
// long for it is cut where the box is laid out, with "…" where it was cut: first every
// line to kMaxLineChars (a long line wraps to many rows), and shorter while a word too
// long to wrap makes the box too wide, then the lines below those that fit.
class BoundedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // lays the box out for its text
    // The box is placed again only when its text was cut, because cutting changes its size after
    // Qt has placed it.
    if (FitScreen()) adjustPosition(parentWidget());
  }

 private:
  static constexpr qsizetype kMaxLineChars = 400;
  // Room for the window manager's title bar and borders, which the box's size leaves out.
  static constexpr int kFrameAllowance = 64;

  // True when the text had to be cut.
  bool FitScreen() {
    const QScreen* s = screen();
    if (!s) return false;
    // A quarter of the allowance comes off the width and all of it off the height: 16 pixels fewer
    // columns and 64 fewer rows.
    const QSize room = s->availableGeometry().size() - QSize(kFrameAllowance / 4, kFrameAllowance);
    if (width() <= room.width() && height() <= room.height()) return false;
    const QString ellipsis(QChar(0x2026));
    const QStringList whole = text().split(QLatin1Char('\n'));
    QStringList lines;
    // The loop runs at least once, and then again while the box is too wide. Each pass halves the
    // limit, trying 400, 200, 100, 50 and 25 characters before it stops below 16. Each pass cuts
    // from the whole text, so no line is cut twice.
    for (qsizetype most = kMaxLineChars; lines.isEmpty() || (width() > room.width() && most >= 16);
         most /= 2) {
      lines = whole;
      for (QString& line : lines)
        if (line.size() > most) line = line.left(most) + ellipsis;
      setText(lines.join(QLatin1Char('\n')));
    }
    // Only the height is checked from here on; a box still too wide keeps its width.
    if (height() <= room.height()) return true;
    // The most lines that fit with a last line "…" below them; one line always stays.
    auto firstLines = [&](qsizetype n) {
      return QStringList(lines.mid(0, n) << ellipsis).join(QLatin1Char('\n'));
    };
    // Binary search for the most lines that fit, from 1 up to all but one; fewer lines never make
    // the box taller. Taking the upper middle, (lo+hi+1)/2, keeps the search moving when hi is
    // lo+1. With a single line, hi is 0, the loop is skipped, and that line plus "…" is shown.
    qsizetype lo = 1, hi = lines.size() - 1;
    while (lo < hi) {
      const qsizetype mid = (lo + hi + 1) / 2;
      setText(firstLines(mid));
      if (height() <= room.height())
        lo = mid;
      else
        hi = mid - 1;
    }
    // The last text tried may not have fitted, so the count that was found is set again.
    setText(firstLines(lo));
    return true;
  }
};

// Flattens a menu tree depth first into two parallel lists: the entry text, with submenu names as
// a path such as "Edit/Copy", and the action at the same index. Separators and hidden actions are
// skipped, and so are the actions that open submenus. Disabled actions are listed.
void CollectEntries(QMenu* menu, const QString& prefix, QStringList& out, QList<QAction*>& acts) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (a->menu()) {
      CollectEntries(a->menu(), prefix + PlainText(a->text()) + "/", out, acts);
      continue;
    }
    out << prefix + PlainText(a->text());
    acts << a;
  }
}
}  // namespace

Prompts& prompts() {
  // Made on first use, and made again after SetPrompts(nullptr).
  if (!current()) current() = std::make_unique<QtPrompts>();
  return *current();
}
void SetPrompts(std::unique_ptr<Prompts> p) {
  current() = std::move(p);
}
int MsgBox(const QString& text, int style, const QString& title) {
  return prompts().MsgBox(text, style, TitleOr(title));
}
QString InputBox(const QString& prompt, const QString& title, const QString& def) {
  return prompts().InputBox(prompt, TitleOr(title), def);
}

// ---- Qt implementation ----

int QtPrompts::MsgBox(const QString& text, int style, const QString& title) {
  // The box's parent is the active window, which may be null; that is why the icon is set
  // explicitly.
  BoundedMessageBox box(QApplication::activeWindow());
  box.setWindowIcon(ProgramIcon());
  box.setWindowTitle(title);
  // Message texts carry file names and other outside text: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  // Bits 0x70 choose the icon and bits 0x7 the buttons. For example, vbYesNo | vbQuestion = 36
  // gives a question icon with Yes and No. Any other icon value gives no icon.
  switch (style & 0x70) {
    case vbCritical:
      box.setIcon(QMessageBox::Critical);
      break;
    case vbQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case vbExclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case vbInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  struct B {
    QMessageBox::StandardButton b;
    int r;
  };
  std::vector<B> buttons;
  switch (style & 0x7) {
    case vbOKCancel:
      buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbAbortRetryIgnore:
      buttons = {
          {QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel:
      buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo:
      buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
      break;
    case vbRetryCancel:
      buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
      break;
    default:
      buttons = {{QMessageBox::Ok, vbOK}};
      break;
  }
  QMessageBox::StandardButtons all;
  for (auto& b : buttons) all |= b.b;
  box.setStandardButtons(all);
  // Button 3 wins when both bits are set. An index past the buttons, such as vbDefaultButton3 with
  // OK only, leaves Qt's own default.
  size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
  int r = box.exec();
  // exec returns the pressed StandardButton, which is matched back to its classic result.
  for (auto& b : buttons)
    if (b.b == r) return b.r;
  // Closed with the window's close box: cancel where there is one, else the only button.
  for (auto& b : buttons)
    if (b.r == vbCancel) return vbCancel;
  // With no Cancel button, the close box answers the last button: Ignore for Abort/Retry/Ignore,
  // No for Yes/No, and OK when OK is the only button.
  return buttons.back().r;
}

QString QtPrompts::InputBox(const QString& prompt, const QString& title, const QString& def) {
  bool ok = false;
  // A cancelled box returns "" even when its field held text.
  QString s = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, def, &ok);
  return ok ? s : QString();
}

QString QtFileFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|'))) return filter;
  static const QRegularExpression listed(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts pair up as description and patterns, and an unpaired last part is dropped. "Pictures
  // (*.jpg)|*.jpg;*.png" gives "Pictures (*.jpg *.png)": the description loses its "(*.jpg)", and
  // the semicolon list is joined with spaces.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    text.remove(listed);  // the patterns shown are the ones that apply
    out << text + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(' ') +
               ')';
  }
  return out.join(QStringLiteral(";;"));
}

QString QtPrompts::OpenFile(const QString& title, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, QtFileFilter(filter));
}

QString QtPrompts::SaveFile(const QString& title, const QString& dir, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, QtFileFilter(filter));
}

QString QtPrompts::BrowseForFolder(const QString& title, const QString& startDir) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startDir);
}

QColor QtPrompts::ChooseColor(const QColor& initial, const QString& title,
                              const std::vector<QColor>& custom) {
  // Only as many colours as the dialog has slots are set. The custom colours belong to
  // QColorDialog as a whole, so they stay for later dialogs.
  for (int i = 0; i < int(custom.size()) && i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, custom[size_t(i)]);
  return QColorDialog::getColor(initial, QApplication::activeWindow(), title);
}

QAction* QtPrompts::PopupMenu(QMenu* menu, const QPoint& globalPos) {
  // QMenu::exec triggers the chosen action itself and returns null when the menu is dismissed.
  return menu->exec(globalPos);
}

int QtPrompts::ShowModal(QDialog* dialog) {
  return dialog->exec();
}

// ---- Scripted implementation ----

std::vector<ShownPrompt> ScriptedPrompts::Shown(const QString& kind) const {
  std::vector<ShownPrompt> out;
  for (auto& s : shown_)
    if (s.kind == kind) out.push_back(s);
  return out;
}

QVariant ScriptedPrompts::Take() {
  // An empty queue gives an invalid QVariant, which each caller treats as no answer.
  if (queue_.empty()) return {};
  QVariant v = queue_.front();
  queue_.pop_front();
  return v;
}

int ScriptedPrompts::MsgBox(const QString& text, int style, const QString& title) {
  QVariant v = Take();
  int r;
  // Only an int answer counts. A queued text or colour is still used up, and the style's first
  // button is answered instead: OK for vbOKOnly and vbOKCancel.
  if (v.isValid() && v.typeId() == QMetaType::Int) {
    r = v.toInt();
  } else {
    switch (style & 0x7) {
      case vbAbortRetryIgnore:
        r = vbAbort;
        break;
      case vbYesNoCancel:
      case vbYesNo:
        r = vbYes;
        break;
      case vbRetryCancel:
        r = vbRetry;
        break;
      default:
        r = vbOK;
        break;
    }
  }
  // The answer is recorded as its number, such as "6" for vbYes.
  shown_.push_back({"MsgBox", text, title, style, {}, QString::number(r)});
  return r;
}

QString ScriptedPrompts::TakeText(const QString& kind, const QString& text, const QString& title) {
  QVariant v = Take();
  // No answer, or one that is not text, reads as a cancel and is recorded as "".
  QString r = v.typeId() == QMetaType::QString ? v.toString() : QString();
  shown_.push_back({kind, text, title, 0, {}, r});
  return r;
}

QString ScriptedPrompts::InputBox(const QString& prompt, const QString& title, const QString&) {
  return TakeText("InputBox", prompt, title);
}
QString ScriptedPrompts::OpenFile(const QString& title, const QString& dir, const QString& filter) {
  const QString r = TakeText("OpenFile", dir, title);
  // The filters are added to the entry TakeText just recorded, one item for each Qt-form filter.
  shown_.back().items = QtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  return r;
}
QString ScriptedPrompts::SaveFile(const QString& title, const QString& dir, const QString& filter) {
  const QString r = TakeText("SaveFile", dir, title);
  shown_.back().items = QtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  return r;
}
QString ScriptedPrompts::BrowseForFolder(const QString& title, const QString& startDir) {
  return TakeText("Folder", startDir, title);
}

QColor ScriptedPrompts::ChooseColor(const QColor& initial, const QString& title,
                                    const std::vector<QColor>& custom) {
  QVariant v = Take();
  QColor c = v.typeId() == QMetaType::QColor ? v.value<QColor>() : QColor();
  QStringList names;
  for (const QColor& k : custom) names << k.name();
  shown_.push_back({"Color", initial.name(), title, 0, names, c.isValid() ? c.name() : QString()});
  return c;
}

QAction* ScriptedPrompts::PopupMenu(QMenu* menu, const QPoint&) {
  QStringList entries;
  QList<QAction*> acts;
  CollectEntries(menu, {}, entries, acts);
  QVariant v = Take();
  // An answer without "popup:", such as an int meant for a MsgBox, is still used up, and no entry
  // is chosen.
  QString want = v.toString();
  QAction* chosen = nullptr;
  if (want.startsWith("popup:")) {
    want = want.mid(6);
    for (int i = 0; i < entries.size(); ++i) {
      // An entry matches by its whole path or by its end after a "/", so "Copy" matches
      // "Edit/Copy". The first match in menu order ends the search, so a disabled first match
      // chooses nothing.
      if (entries[i] == want || entries[i].endsWith("/" + want)) {
        if (acts[i]->isEnabled()) chosen = acts[i];
        break;
      }
    }
  }
  shown_.push_back({"Popup", menu->title(), {}, 0, entries, chosen ? want : QString()});
  // Triggered before returning, as a real menu does, so the action's handlers run before the
  // caller sees the result.
  if (chosen) chosen->trigger();
  return chosen;
}

int ScriptedPrompts::ShowModal(QDialog* dialog) {
  int r = QDialog::Rejected;
  // The dialog may unload itself (and be deleted) while the script works it.
  const QString title = dialog ? dialog->windowTitle() : QString();
  const QString name = dialog ? dialog->objectName() : QString();
  // Modal answers have a queue of their own, so they never use up MsgBox or text answers. With
  // none queued, the dialog is not run and Rejected is recorded.
  if (!modal_.empty()) {
    auto f = std::move(modal_.front());
    modal_.pop_front();
    r = f(dialog);
  }
  shown_.push_back({"Modal", name, title, 0, {}, QString::number(r)});
  return r;
}

ScopedScriptedPrompts::ScopedScriptedPrompts() {
  auto p = std::make_unique<ScriptedPrompts>();
  // The raw pointer is taken before ownership passes to the service. It stays usable until the
  // destructor's SetPrompts(nullptr) destroys the object, after which prompts() makes a Qt
  // implementation again.
  p_ = p.get();
  SetPrompts(std::move(p));
}
ScopedScriptedPrompts::~ScopedScriptedPrompts() {
  SetPrompts(nullptr);
}

}  // namespace vb
