#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "platform/forms/buttons.h"
#include "platform/forms/menu.h"
#include "platform/forms/owned_window.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

namespace vb {

namespace {
std::vector<Form*>& Registry() {
  static std::vector<Form*> r;
  return r;
}
QPointer<QWidget>& Main() {
  static QPointer<QWidget> m;
  return m;
}
}  // namespace

void SetMainWindow(QWidget* w) {
  Main() = w;
}
QWidget* MainWindow() {
  return Main();
}

void OwnByMainWindow(QWidget& window) {
  QWidget* owner = MainWindow();
  if (!owner || owner == &window || window.parentWidget() == owner) return;
  // A dialog-type window with an owner is transient for it, which keeps it above.
  const QRect g = window.geometry();
  const bool shown = window.isVisible();
  window.setParent(owner, (window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  window.setGeometry(g);
  if (shown) window.show();
}

Form::Form(QString name, QWidget* parent) : QDialog(parent), name_(std::move(name)) {
  setObjectName(name_);
  // A plain window with minimise and maximise boxes until FixedDialog says otherwise.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  client_ = new ContainerWidget(this);
  client_->setObjectName(name_ + "_client");
  client_->SetSelf(&events_, nullptr);
  if (QFile::exists(ProgramFile("icon32.ico"))) Icon("icon32.ico");
  Registry().push_back(this);
  Move(0, 0, 4800, 3600);
}

Form::~Form() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  if (keyPreview_) qApp->removeEventFilter(this);
  // Controls in the client die with it; menus before the menu bar they sit in.
  menus_.clear();
}

std::vector<Form*> Form::Loaded() {
  std::vector<Form*> out;
  for (Form* f : Registry())
    if (f->IsLoaded()) out.push_back(f);
  return out;
}

void UnloadForm(const QString& name, int mode) {
  std::vector<QPointer<Form>> named;
  for (Form* f : Form::Loaded())
    if (f->Name() == name) named.emplace_back(f);
  // An unload event may unload (or destroy) another form of the list first.
  for (const QPointer<Form>& f : named)
    if (f && f->IsLoaded()) f->Unload(mode);
}

void DestroyAllWindows() {
  // A form may own others (fixed dialogs): each is looked at when its turn comes. Other
  // widgets are not looked at: their owners (a form, a test's own object) free them.
  std::vector<QPointer<Form>> forms(Registry().begin(), Registry().end());
  for (const QPointer<Form>& f : forms) delete f.data();
}

void Form::Move(double l, double t, double w, double h) {
  if (w < 0 || h < 0) Raise(ErrInvalidProperty);
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  const QRect r = TwipsToPixels(l, t, w, h);
  if (fixed_) setFixedSize(r.size());
  setGeometry(r);
  LayoutClient();
}

void Form::LayoutClient() {
  const int mb = menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), mb);
  client_->setGeometry(0, mb, width(), std::max(0, height() - mb));
}

void Form::FixedDialog() {
  fixed_ = true;
  QWidget* owner = parentWidget() ? parentWidget() : (MainWindow() != this ? MainWindow() : nullptr);
  const QRect g = geometry();
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (controlBox_) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setParent(owner, flags);
  setFixedSize(g.size());
  setGeometry(g);
}

void Form::ControlBox(bool on) {
  if (on == controlBox_) return;
  controlBox_ = on;
  if (fixed_) {
    FixedDialog();
  } else {
    setWindowFlag(Qt::WindowSystemMenuHint, on);
    setWindowFlag(Qt::WindowCloseButtonHint, on);
  }
}

void Form::Icon(const QString& programFile) {
  setWindowIcon(QIcon(ProgramFile(programFile)));
}

void Form::KeyPreview(bool k) {
  if (k == keyPreview_) return;
  keyPreview_ = k;
  if (k)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
}

int Form::Show(int style) {
  Load();
  if (unloaded_) return QDialog::Rejected;
  // A fixed dialog made before the main window existed gets it as owner now.
  if (fixed_ && !parentWidget() && MainWindow() && MainWindow() != this) FixedDialog();
  if (style == vbModal) {
    if (inModal_) return QDialog::Rejected;
    inModal_ = true;
    QPointer<Form> self(this);
    setModal(true);
    Form_Activate();
    const int r = prompts().ShowModal(this);
    if (self) {
      inModal_ = false;
      setModal(false);
    }
    return r;
  }
  const bool wasVisible = isVisible();
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  if (!wasVisible) Form_Activate();
  return QDialog::Accepted;
}

void Form::Hide() {
  if (inModal_ && isVisible())
    done(QDialog::Accepted);
  else
    hide();
}

bool Form::Unload(int mode) {
  if (unloaded_) return true;
  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloaded_ = true;
  if (inModal_ && isVisible()) done(QDialog::Rejected);
  hide();
  deleteLater();
  return true;
}

Menu& Form::AddMenu(const QString& name, const QString& caption) {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->show();
  }
  menus_.push_back(std::make_unique<Menu>(name, caption, nullptr, this));
  Menu& m = *menus_.back();
  menuBar_->addAction(m.Action());
  LayoutClient();
  return m;
}

void Form::closeEvent(QCloseEvent* e) {
  if (unloaded_) {
    e->accept();
    return;
  }
  if (!controlBox_ && e->spontaneous()) {
    e->ignore();
    return;
  }
  bool unloaded = false;
  RunHandler(name_, "Unload", [&] { unloaded = Unload(vbFormControlMenu); });
  if (unloaded)
    e->accept();
  else
    e->ignore();
}

void Form::reject() {
  // Escape and the window manager's close go through the Unload events.
  close();
}

void Form::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // A size the user gave the window replaces the one set (an unchanged pixel size keeps the exact value).
  if (RoundPx(width_ / TwipsPerPixelX) != width()) width_ = width() * TwipsPerPixelX;
  if (RoundPx(height_ / TwipsPerPixelY) != height()) height_ = height() * TwipsPerPixelY;
  LayoutClient();
  RunHandler(name_, "Resize", [this] { Form_Resize(); });
}

void Form::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  if (RoundPx(left_ / TwipsPerPixelX) != x()) left_ = x() * TwipsPerPixelX;
  if (RoundPx(top_ / TwipsPerPixelY) != y()) top_ = y() * TwipsPerPixelY;
}

void Form::FitCaption() {
  QFont title = font();
  title.setBold(true);
  // The icon, minimise, maximise and close boxes, and a box's room around the title.
  const int box = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // The title's width to the pixel that holds its last part (not rounded down).
  const int text = int(std::ceil(QFontMetricsF(title).horizontalAdvance(Caption())));
  const int needed = text + 5 * box;
  if (width() < needed) Width(needed * TwipsPerPixelX);
}

namespace {

// The window manager's frame around a window: nothing before the window was first shown.
QMargins FrameMargins(const QWidget* w) {
  const QRect g = w->geometry(), f = w->frameGeometry();
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

}  // namespace

void Form::showEvent(QShowEvent* e) {
  if (center_) {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* s = owner ? owner->screen() : screen();
    const QRect on = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // A maximized owner fills the screen, also while the window system has not yet
    // given it its new size (the main window at start-up).
    const bool filling = owner && (owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect area = owner && owner->isVisible() && !filling ? owner->frameGeometry() : on;
    // The window itself is centred, not its frame: the frame is known only once the
    // window was shown, and a window opens at one place every time.
    QRect g(QPoint(), size());
    g.moveCenter(area.center());
    // The title bar stays on the screen, whatever the owner's place (the owner's frame
    // stands in for one not known yet).
    QMargins m = FrameMargins(this);
    if (m.isNull() && owner) m = FrameMargins(owner);
    QRect f = g.marginsAdded(m);
    f.moveLeft(std::max(on.left(), std::min(f.left(), on.right() + 1 - f.width())));
    f.moveTop(std::max(on.top(), std::min(f.top(), on.bottom() + 1 - f.height())));
    setGeometry(f.marginsRemoved(m));
  }
  QDialog::showEvent(e);
}

bool Form::HandleKey(QKeyEvent* e) {
  int code = KeyCodeFromQt(e->key());
  const int shift = ShiftFromQt(e->modifiers());
  if (e->type() == QEvent::KeyPress) {
    if (code) {
      RunHandler(name_, "KeyDown", [&] { Form_KeyDown(code, shift); });
      if (code == 0) return true;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t[0].unicode() < 256 && t[0].unicode() >= 8) {
      int ascii = t[0].unicode();
      RunHandler(name_, "KeyPress", [&] { Form_KeyPress(ascii); });
      if (ascii == 0) return true;
    }
  } else if (code) {
    RunHandler(name_, "KeyUp", [&] { Form_KeyUp(code, shift); });
    if (code == 0) return true;
  }
  return false;
}

bool Form::AlreadyPreviewed(QObject* receiver, QEvent* e) const {
  // A later event may have the address of the last one: only its way up to the parents
  // of the widget it was first delivered to counts as the same event.
  return previewed_ == e && previewedAt_ && receiver != previewedAt_ &&
         static_cast<QWidget*>(receiver)->isAncestorOf(previewedAt_);
}

bool Form::eventFilter(QObject* o, QEvent* e) {
  if (keyPreview_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
      o->isWidgetType() && o != this && static_cast<QWidget*>(o)->window() == this) {
    if (AlreadyPreviewed(o, e)) return false;
    previewed_ = e;
    previewedAt_ = static_cast<QWidget*>(o);
    return HandleKey(static_cast<QKeyEvent*>(e));
  }
  return QDialog::eventFilter(o, e);
}

void Form::keyPressEvent(QKeyEvent* e) {
  if (!AlreadyPreviewed(this, e) && HandleKey(e)) return;
  previewed_ = nullptr;
  // Enter presses the default button, Escape the cancel button; nothing else closes the form.
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool esc = e->key() == Qt::Key_Escape;
  if (enter || esc) {
    // CommandButton has no meta-object of its own: findChildren<CommandButton*> would
    // take every push button for one.
    for (QPushButton* p : findChildren<QPushButton*>()) {
      auto* b = dynamic_cast<CommandButton*>(p);
      if (b && b->isVisible() && b->isEnabled() && ((enter && b->Default()) || (esc && b->Cancel()))) {
        b->Value(true);
        return;
      }
    }
    return;
  }
  e->ignore();
}

void Form::keyReleaseEvent(QKeyEvent* e) {
  if (!AlreadyPreviewed(this, e)) HandleKey(e);
  previewed_ = nullptr;
  e->ignore();
}

}  // namespace vb
