#pragma once
// Forms: windows built from controls.
//
//   class frmAbout : public vb::Form {
//   public:
//     frmAbout() : Form("frmAbout") { ... make controls in Client() ... }
//     void Form_Load() override { ... }
//   };
//   vb::FormRef<frmAbout> frmAboutRef;   // created on first reference, Load runs then
//   frmAboutRef->Show(vbModal);
//   frmAboutRef.Unload();               // the next reference starts afresh
//
// A form's controls live in its client area (Client(), below the menu bar); its
// Left/Top/Width/Height are in twips and read back exactly; ScaleWidth/ScaleHeight give
// the client area. Modal shows go through the Prompts service.

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

#include "platform/forms/container.h"

class QMenuBar;

namespace vb {

class Menu;

// Unload modes handed to Form_QueryUnload.
enum UnloadModeConst : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QDialog {
 public:
  explicit Form(QString name, QWidget* parent = nullptr);
  ~Form() override;

  const QString& Name() const { return name_; }
  ContainerWidget* Client() const { return client_; }
  // The events of the form's own surface (MouseDown, DragOver, DragDrop...).
  ControlEvents& Events() { return events_; }

  QString Caption() const { return windowTitle(); }
  void Caption(const QString& c) { setWindowTitle(c); }
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void Move(double l, double t) { Move(l, t, width_, height_); }
  void Move(double l, double t, double w, double h);
  void Width(double w) { Move(left_, top_, w, height_); }
  void Height(double h) { Move(left_, top_, width_, h); }
  double ScaleWidth() const { return client_->ScaleWidth(); }
  double ScaleHeight() const { return client_->ScaleHeight(); }
  int ScaleMode() const { return client_->ScaleMode(); }
  void ScaleMode(int m) { client_->ScaleMode(m); }
  int32_t BackColor() const { return client_->BackColor(); }
  void BackColor(int32_t c) { client_->BackColor(c); }

  // A fixed dialog: no resizing, no minimise or maximise box, no taskbar entry.
  void FixedDialog();
  bool IsFixedDialog() const { return fixed_; }
  // Without a control box the title bar has no close box, and the window manager's
  // close is ignored: only code unloads the form.
  bool ControlBox() const { return controlBox_; }
  void ControlBox(bool on);
  // Widens the form when its caption would not fit the title bar beside the window's
  // icon and buttons (the title taken in the program's font, bold).
  void FitCaption();
  // Centres the form over its owner (or the screen) when it is shown.
  void CenterOnShow(bool c) { center_ = c; }
  // Loads the window icon from a file of the program folder.
  void Icon(const QString& programFile);
  // Keys reach Form_KeyDown/KeyPress/KeyUp before the focused control.
  bool KeyPreview() const { return keyPreview_; }
  void KeyPreview(bool k);

  // Runs Form_Load once (FormRef does this on first reference).
  void Load();
  bool IsLoaded() const { return loaded_ && !unloaded_; }
  // Shows the form; vbModal returns when the form is hidden or unloaded.
  int Show(int style = vbModeless);
  void Hide();
  // Runs Form_QueryUnload and Form_Unload; false when one of them cancelled.
  // Otherwise the form is hidden and destroyed.
  bool Unload(int mode = vbFormCode);
  bool Unloaded() const { return unloaded_; }

  // Repaints the form and its controls now.
  void Refresh() { client_->repaint(); }

  // Menu bar.
  Menu& AddMenu(const QString& name, const QString& caption);
  QMenuBar* MenuBar() const { return menuBar_; }

  // The form registry: every loaded form, in order of creation.
  static std::vector<Form*> Loaded();

  // Event procedures.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    (void)UnloadMode;
  }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  virtual void Form_Resize() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
  }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
  virtual void Form_KeyUp(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
  }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void reject() override;

 private:
  friend class Menu;
  void LayoutClient();
  // Key handling shared by the preview and the form's own keys; true when consumed.
  bool HandleKey(QKeyEvent* e);

  QString name_;
  ContainerWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  std::vector<std::unique_ptr<Menu>> menus_;
  ControlEvents events_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool fixed_ = false;
  bool controlBox_ = true;
  bool center_ = false;
  bool keyPreview_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool inModal_ = false;
  // The key event previewed last and the widget it was first delivered to: the same
  // event reaching that widget's parents is not previewed again.
  bool AlreadyPreviewed(QObject* receiver, QEvent* e) const;
  QEvent* previewed_ = nullptr;
  QPointer<QWidget> previewedAt_;
};

// A reference to a form that creates it (with its Load event) on first use and
// afresh after it was unloaded.
template <class T>
class FormRef {
 public:
  T& Get() {
    if (!p_ || p_->Unloaded()) {
      p_ = new T;
      p_->Load();
    }
    return *p_;
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }
  bool IsLoaded() const { return p_ && !p_->Unloaded(); }
  // The form if it is loaded, without creating it.
  T* IfLoaded() const { return IsLoaded() ? p_.data() : nullptr; }
  bool Unload() { return !IsLoaded() || p_->Unload(); }

 private:
  QPointer<T> p_;
};

// Unloads every loaded form of that name from the registry (each one's QueryUnload and
// Unload events run once); forms of other names and forms not loaded are left alone.
void UnloadForm(const QString& name, int mode = vbFormCode);

// Destroys every form that still exists (with the windows each owns): the teardown of
// the program, its tools and benchmarks while the application object still lives (a
// window destroyed after it would take the process down at exit).
void DestroyAllWindows();

// The main window: owner of fixed dialogs (which then have no taskbar entry).
void SetMainWindow(QWidget* w);
QWidget* MainWindow();

}  // namespace vb
