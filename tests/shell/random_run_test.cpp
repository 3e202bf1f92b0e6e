// A seeded random run of user actions on the shown main window, all through real
// events: presses, releases, double-clicks, drags and keys on the window, pop-up menu
// choices and dialog answers through the scripted prompts. After every action the
// program still runs, the busy state has ended, no modal window is left waiting and
// every element lies within its page; now and then, and at the end, the album is
// saved, closed and opened again.
//
// CI runs a few short seeds. RANDOM_RUN_SEEDS (how many seeds), RANDOM_RUN_FIRST_SEED
// and RANDOM_RUN_STEPS (actions per seed) run it long. A failure prints the seed, the
// step and the actions so far; RANDOM_RUN_TRACE prints each action as it starts.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <random>

#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "mainform/main_form.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/frm_picture_processor.h"
#include "placement/edit_frame.h"
#include "platform/imaging/folder_tree.h"
#include "shell/album_commands.h"
#include "shell/picture_browser.h"
#include "shell_fixture.h"
#include "styles/style_strip.h"
#include "text/frm_text_processor.h"

using namespace ovtest;

namespace {

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariable(name).toInt(&ok);
  return ok && v > 0 ? v : fallback;
}

bool Shown(QWidget* w) {
  return w && w->isVisible() && w->width() > 2 && w->height() > 2;
}

// The entries of a menu and its sub-menus, as the scripted prompts name them.
QStringList Entries(QMenu* menu) {
  QStringList out;
  if (!menu) return out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu())
      out << Entries(a->menu());
    else
      out << a->text().remove('&').section('\t', 0, 0);
  }
  return out;
}

class RandomRun : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* f : {"yes.ico", "no.ico", "rarr.ico", "larr.ico", "Backgrounds", "Versos", "dummy.bmp"})
      testenv::CopyData(f);
    WriteLanguageFile("studio", "");
  }
  void TearDown() override {
    EndSeed();
    ShellTest::TearDown();
  }

  // ---- one seed ----
  void BeginSeed(unsigned seed) {
    seed_ = seed;
    rng_.seed(seed);
    log_.clear();
    fault_.clear();
    prompts_.emplace();
    FreshOverview();
    shell::frmBrenvix& w = Start();
    // The start shows it maximized, on the test screen's 800 x 800: restored first, it
    // takes the size asked for.
    w.showNormal();
    w.resize(1200, 820);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.size(), QSize(1200, 820));
    file_ = FixtureAlbum("TwoSidedA4");
    // Its texts get a colour, which the opening otherwise reports missing each time.
    QByteArray xml = testenv::ReadFile(file_);
    xml.replace("<TEXT ", "<TEXT COLOR=\"000000\" ");
    testenv::WriteFile(file_, xml);
    // The album's own unreadable picture would be reported at every opening.
    QFile::remove(QFileInfo(file_).absolutePath() + "/bad.jpg");
    WriteJpeg(QFileInfo(file_).absolutePath() + "/bad.jpg", 400, 300, QColor(90, 90, 200));
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    Reported().clear();
    pics_ = testenv::NewDir("randompics" + QString::number(seed));
    WriteJpeg(pics_ + "/wide.jpg", 1600, 1000, QColor(30, 90, 200));
    WriteJpeg(pics_ + "/tall.jpg", 900, 1500, QColor(200, 90, 30));
    WriteJpeg(pics_ + "/square.jpg", 1200, 1200, QColor(60, 160, 60));
    WriteJpeg(pics_ + "/small.jpg", 200, 150, QColor(160, 160, 20));
    qobject_cast<imaging::FolderTree*>(w.FT1)->SetSelectedFolder(pics_);
    shell::Browser().FT1_FolderClick();
    QApplication::processEvents();
    watchdog_ = new QTimer;
    QObject::connect(watchdog_, &QTimer::timeout, [this] { CloseLeftModal(); });
    watchdog_->start(2000);
  }
  void EndSeed() {
    delete watchdog_;
    watchdog_ = nullptr;
    if (shell::MainWindowLoaded()) {
      if (text::TextEditorLoaded()) text::UnloadTextEditor();
      if (picture::PictureProcessorLoaded()) picture::UnloadPictureProcessor();
      shell::MainWindow().SelectTab(1);
      pageview::ResetPageView();
      shell::DestroyMainWindow();
    }
    prompts_.reset();
  }

  // A modal window that nothing answers: a fault; it is closed so the run goes on.
  void CloseLeftModal() {
    // A drop-down a dialog button opened (the colour picker) waits for the user: it is
    // dismissed, as a click elsewhere would.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t->windowType() == Qt::Tool && !qobject_cast<QDialog*>(t)) {
        QTest::keyClick(t, Qt::Key_Escape);
        if (t->isVisible()) t->close();
        return;
      }
    if (answering_ > 0) return;  // the dialog being answered
    if (QWidget* m = QApplication::activeModalWidget()) {
      Fault("a modal window is left waiting: " + m->objectName() + " '" + m->windowTitle() + "'");
      if (auto* d = qobject_cast<QDialog*>(m))
        d->reject();
      else
        m->close();
    }
  }

  // With RANDOM_RUN_TRACE set every action is printed as it starts, so that a run the
  // program does not survive still shows its seed and its last actions.
  void Log(const QString& what) {
    log_ << QString("%1 %2").arg(step_, 4).arg(what);
    if (trace_) std::fprintf(stderr, "seed %u %s\n", seed_, qPrintable(log_.back()));
  }
  void Fault(const QString& what) {
    if (fault_.isEmpty()) fault_ = what;
  }

  int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  template <class T>
  const T& PickOf(const std::vector<T>& v) {
    return v[size_t(Pick(int(v.size())))];
  }

  // A widget's point in its window's coordinates. A point outside the window is a fault
  // of the run itself: the action would reach nothing it means to reach.
  QPoint InWindow(QWidget* w, QPoint p) {
    const QPoint at = w->mapTo(w->window(), p);
    if (!w->window()->rect().contains(at))
      Fault(QString("an action aims at %1,%2 outside its %3 x %4 window")
                .arg(at.x())
                .arg(at.y())
                .arg(w->window()->width())
                .arg(w->window()->height()));
    return at;
  }

  // Whether a user can reach a widget's point: it lies in the window and on the widget's
  // visible part (a zoomed page pushes the edit frame partly out of sight).
  static bool Reachable(QWidget* w, QPoint p) {
    return w->visibleRegion().contains(p) && w->window()->rect().contains(w->mapTo(w->window(), p));
  }

  shell::frmBrenvix& W() { return shell::MainWindow(); }
  QWindow* Win() { return W().windowHandle(); }
  vb::ScriptedPrompts& P() { return **prompts_; }

  // ---- what the user can point at ----
  struct Target {
    QString name;
    QWidget* widget;
    const char* menu;  // its pop-up menu, or nullptr
  };
  std::vector<Target> Elements() {
    std::vector<Target> out;
    overview::PageModel& m = M();
    const auto add = [&](auto& array, const char* kind, const char* menu) {
      for (int i = 1; i <= array.UBound(); ++i)
        if (array.IsLoaded(i)) {
          QWidget* w = array[i].Widget();
          if (Shown(w) && !w->visibleRegion().isEmpty())
            out.push_back({QString("%1(%2)").arg(kind).arg(i), w, menu});
        }
    };
    add(m.frmPicPage, "frmPicPage", "mnuPopupFigure");
    add(m.picPageRot, "picPageRot", "mnuPopupFigure");
    add(m.txtPage, "txtPage", "mnuPopupText");
    add(m.frmTxtPage, "frmTxtPage", "mnuPopupText");
    add(m.frmPage, "frmPage", nullptr);
    return out;
  }
  // A point of the widget that shows on screen, else its centre.
  QPoint PointIn(QWidget* w) {
    // The part of the widget a user sees: its visible region within the window.
    const QRect window(w->mapFrom(w->window(), QPoint(0, 0)), w->window()->size());
    const QRegion r = w->visibleRegion().intersected(window);
    const QRect b = r.isEmpty() ? w->rect() : r.boundingRect();
    for (int tries = 0; tries < 8; ++tries) {
      const QPoint p(b.left() + Pick(std::max(1, b.width())), b.top() + Pick(std::max(1, b.height())));
      if (r.contains(p)) return p;
    }
    return b.center();
  }
  vb::PictureBox* Frame() {
    if (!placement::DynExists() || placement::picDynTag().isEmpty()) return nullptr;
    vb::PictureBox* f = placement::Dyn().picDyn;
    return Shown(f) ? f : nullptr;
  }

  // ---- answers for what a command may ask ----
  void QueueAnswers() {
    for (int k = 0; k < 3; ++k) {
      switch (Pick(5)) {
        case 0:
          P().AnswerMsgBox(Chance(50) ? vb::vbYes : vb::vbNo);
          break;
        case 1:
          P().AnswerText(QString::number(PickOf(std::vector<int>{15, 30, 90, -45, 180, 7})));
          break;
        case 2:
          P().AnswerText("");
          break;
        default:
          P().AnswerModal([this](QDialog* d) { return AnswerDialog(d); });
      }
    }
  }
  // A dialog shown modally is answered with one of its buttons; what stays open is closed.
  int AnswerDialog(QDialog* d) {
    if (!d) return 0;
    Log("  dialog " + d->objectName());
    ++answering_;
    struct Done {
      int& n;
      ~Done() { --n; }
    } done{answering_};
    QPointer<QDialog> guard(d);
    d->show();
    QApplication::processEvents();
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->isVisible() && b->isEnabled()) buttons.push_back(b);
    if (!buttons.empty() && Chance(80)) {
      QPushButton* b = PickOf(buttons);
      Log("  dialog button " + b->objectName() + " '" + b->text() + "'");
      QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
      QApplication::processEvents();
    }
    if (guard && guard->isVisible()) guard->close();
    return 0;
  }

  // ---- the actions ----
  void RightClickWithEntry(QWidget* w, QPoint at, QMenu* menu, const QString& what) {
    const QStringList entries = Entries(menu);
    const QString entry = entries.isEmpty() || Chance(5) ? QString() : entries[Pick(int(entries.size()))];
    Log(QString("right-click %1 at %2,%3 choosing '%4'").arg(what).arg(at.x()).arg(at.y()).arg(entry));
    P().AnswerPopup(entry);
    QueueAnswers();
    QTest::mouseClick(Win(), Qt::RightButton, {}, InWindow(w, at));
  }

  // A key on the main window, made the active window first as a click on it would.
  void Key(Qt::Key k, Qt::KeyboardModifiers mod = {}) {
    W().activateWindow();
    if (!QTest::qWaitForWindowActive(&W(), 2000)) return Fault("the main window cannot be activated");
    QTest::keyClick(Win(), k, mod);
  }

  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Win(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Win(), from + (to - from) / 2);
    QTest::mouseMove(Win(), to);
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, to);
  }

  void ChooseFromMenuBar(const char* menuName, const char* item) {
    QMenuBar* bar = W().MenuBar;
    QMenu* menu = W().Menu(menuName);
    QAction* a = W().mnu(item);
    if (!bar || !menu || !a || !a->isEnabled()) return;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) return;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
  }

  void OneAction() {
    overview::PageModel& m = M();
    const bool pageView = W().SelectedTabKey() == "tab2";
    switch (Pick(20)) {
      case 0: {  // the other tab
        const int t = Pick(2);
        Log(QString("click tab %1").arg(t + 1));
        QTest::mouseClick(W().TabStrip1Tabs, Qt::LeftButton, {}, W().TabStrip1Tabs->tabRect(t).center());
        break;
      }
      case 1: {  // a page of the overview, or a page button of the page view
        if (!pageView) {
          const int n = m.PageCount();
          if (n < 1) break;
          const int p = 1 + Pick(n);
          if (!m.frmPage.IsLoaded(p) || !Shown(m.frmPage[p].Widget())) break;
          QWidget* w = m.frmPage[p].Widget();
          const QPoint at = PointIn(w);
          Log(QString("click page %1 at %2,%3").arg(p).arg(at.x()).arg(at.y()));
          QTest::mouseClick(Win(), Qt::LeftButton, {}, InWindow(w, at));
        } else {
          pageview::ViewControls& c = pageview::Controls();
          vb::CommandButton* b =
              PickOf(std::vector<vb::CommandButton*>{c.cmdFirst, c.cmdPrevious, c.cmdNext, c.cmdLast});
          if (!b || !Shown(b) || !b->isEnabled()) break;
          Log("click " + b->objectName());
          QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        }
        break;
      }
      case 2: {  // zoom
        pageview::ViewControls& c = pageview::Controls();
        vb::CommandButton* b = Chance(50) ? c.cmdZoomIn : c.cmdZoomOut;
        if (!b || !Shown(b) || !b->isEnabled()) break;
        Log("click " + b->objectName());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        break;
      }
      case 3:
      case 4: {  // double-click an element into the edit frame (or commit it)
        const std::vector<Target> t = Elements();
        if (t.empty()) break;
        const Target& e = PickOf(t);
        const QPoint at = PointIn(e.widget);
        Log(QString("double-click %1 at %2,%3").arg(e.name).arg(at.x()).arg(at.y()));
        QTest::mouseDClick(Win(), Qt::LeftButton, {}, InWindow(e.widget, at));
        break;
      }
      case 5: {  // drag the held element
        vb::PictureBox* f = Frame();
        if (!f) break;
        const QPoint grab = PointIn(f);
        if (!Reachable(f, grab)) break;
        const QPoint from = InWindow(f, grab);
        const QPoint by(Pick(121) - 60, Pick(121) - 60);
        Log(QString("drag the edit frame by %1,%2").arg(by.x()).arg(by.y()));
        Drag(from, from + by);
        break;
      }
      case 6: {  // size the held element by its corner or an edge
        vb::PictureBox* f = Frame();
        if (!f) break;
        const QPoint grip = PickOf(std::vector<QPoint>{{f->width() - 1, f->height() - 1},
                                                       {f->width() - 2, f->height() / 2},
                                                       {f->width() / 2, f->height() - 2}});
        const QPoint by(Pick(101) - 50, Pick(101) - 50);
        if (!Reachable(f, grip)) break;  // an edge out of sight cannot be taken
        Log(QString("size the edit frame at %1,%2 by %3,%4")
                .arg(grip.x())
                .arg(grip.y())
                .arg(by.x())
                .arg(by.y()));
        Drag(InWindow(f, grip), InWindow(f, grip) + by);
        break;
      }
      case 7: {  // a typed size or position
        if (!placement::DynExists() || !Shown(placement::Dyn().frmCoord)) break;
        placement::EditFrame& d = placement::Dyn();
        vb::TextBox* box = PickOf(
            std::vector<vb::TextBox*>{d.txtWidth, d.txtHeight, d.txtLeft, d.txtRight, d.txtTop, d.txtBottom});
        if (!Shown(box) || box->visibleRegion().isEmpty()) break;
        const QString value = QString::number(Pick(200)) + (Chance(30) ? ".5" : "");
        Log(QString("type %1 into %2").arg(value, box->Name()));
        QWidget* editor = box->Editor();
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        break;
      }
      case 8:
      case 9:
      case 10: {  // an element's pop-up menu
        const std::vector<Target> t = Elements();
        if (t.empty()) break;
        const Target& e = PickOf(t);
        if (!e.menu) {
          RightClickWithEntry(e.widget, PointIn(e.widget),
                              W().Menu(pageView ? "mnuPopupBackground" : "mnuPopupPage"), e.name);
          break;
        }
        RightClickWithEntry(e.widget, PointIn(e.widget), W().Menu(e.menu), e.name);
        break;
      }
      case 11: {  // the edit frame's own menu
        vb::PictureBox* f = Frame();
        if (!f) break;
        const QPoint at = PointIn(f);
        if (!Reachable(f, at)) break;
        RightClickWithEntry(f, at, W().Menu("mnuPopuppicDyn"), "edit frame");
        break;
      }
      case 12: {  // a style thumbnail's menu, or a style dragged onto a page
        if (!styles::MainStripExists()) break;
        styles::StyleStrip& s = styles::MainStrip();
        if (s.optStyle.Count() < 2) break;
        const int i = 1 + Pick(s.optStyle.Count() - 1);
        if (!s.optStyle.IsLoaded(i) || !Shown(s.optStyle[i].Widget())) break;
        QWidget* b = s.optStyle[i].Widget();
        if (!b->visibleRegion().contains(b->rect().center())) break;  // scrolled out of the strip
        if (Chance(60)) {
          RightClickWithEntry(b, b->rect().center(), W().Menu("mnuPopupStyle"), QString("style %1").arg(i));
        } else {
          const std::vector<Target> t = Elements();
          if (t.empty()) break;
          const Target& e = PickOf(t);
          Log(QString("drag style %1 onto %2").arg(i).arg(e.name));
          QueueAnswers();
          Drag(InWindow(b, b->rect().center()), InWindow(e.widget, PointIn(e.widget)));
        }
        break;
      }
      case 13: {  // a thumbnail dropped on an element
        auto* list = dynamic_cast<shell::ThumbListControl*>(W().IkThumb1);
        if (!list || list->Count() < 1) break;
        const std::vector<Target> t = Elements();
        if (t.empty()) break;
        const Target& e = PickOf(t);
        const int k = 1 + Pick(list->Count());
        Log(QString("drop thumbnail %1 onto %2").arg(k).arg(e.name));
        QueueAnswers();
        Drag(list->viewport()->mapTo(&W(), list->CellRect(k).center()),
             InWindow(e.widget, PointIn(e.widget)));
        break;
      }
      case 14: {  // a page dragged onto another in the overview
        if (pageView || m.PageCount() < 2) break;
        const int a = 1 + Pick(m.PageCount()), b = 1 + Pick(m.PageCount());
        if (!Shown(m.frmPage[a].Widget()) || !Shown(m.frmPage[b].Widget())) break;
        Log(QString("drag page %1 onto page %2").arg(a).arg(b));
        QueueAnswers();
        Drag(InWindow(m.frmPage[a].Widget(), QPoint(3, 3)), InWindow(m.frmPage[b].Widget(), QPoint(3, 3)));
        break;
      }
      case 15: {  // the editors' buttons
        std::vector<vb::CommandButton*> b;
        if (picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible())
          for (auto* c : {picture::PictureProcessor().cmdOK, picture::PictureProcessor().cmdCancel})
            b.push_back(c);
        if (text::TextEditorLoaded() && text::TextEditor().isVisible())
          for (auto* c : {text::TextEditor().cmdOK, text::TextEditor().cmdCancel}) b.push_back(c);
        if (b.empty()) break;
        vb::CommandButton* c = PickOf(b);
        if (!Shown(c) || !c->isEnabled()) break;
        Log("click editor's " + c->objectName());
        QueueAnswers();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        break;
      }
      case 16: {  // F6 / F7
        const Qt::Key k = Chance(50) ? Qt::Key_F6 : Qt::Key_F7;
        Log((k == Qt::Key_F6 ? "key F6" : "key F7"));
        QueueAnswers();
        Key(k);
        break;
      }
      case 17: {  // arrow keys nudge a held element
        const Qt::Key k = PickOf(std::vector<Qt::Key>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down});
        Log(QString("arrow key %1").arg(int(k), 0, 16));
        Key(k);
        break;
      }
      case 18: {  // save
        Log("key Ctrl+S");
        QueueAnswers();
        Key(Qt::Key_S, Qt::ControlModifier);
        break;
      }
      default:
        if (Chance(30)) CloseAndReopen();
        break;
    }
  }

  // ---- the checks ----
  void Settle() {
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
  }
  QString ElementOutsideItsPage() {
    const album::ProductSpecs& pr = album::Product();
    const int pw = pr.PageWidthUnits, ph = pr.PageHeightUnits;
    if (pw <= 0 || ph <= 0 || pr.PrintWidthMM <= 0 || pr.PrintHeightMM <= 0) return {};
    // A text keeps twice the trim distance (2 mm) from every edge; the trim lines lie on
    // whole pixels, so a text counts as larger than the room between those limits a trim
    // distance early.
    const double roomW = pw - 6 * 2.0 * pw / pr.PrintWidthMM, roomH = ph - 6 * 2.0 * ph / pr.PrintHeightMM;
    int p = 0;
    for (const vb::XmlNode& page : album::Album().oDOM.root().children("PAGE")) {
      ++p;
      for (const vb::XmlNode& e : page.children()) {
        if (e.name() != "PICTURE" && e.name() != "TEXT") continue;
        const double l = vb::Val(e.attr("LEFT")), t = vb::Val(e.attr("TOP"));
        const double w = vb::Val(e.attr("WIDTH")), h = vb::Val(e.attr("HEIGHT"));
        // Kept in the page: a box no larger than its page lies inside it; a larger one
        // (an edge drag is bounded only by the opposite edge) is moved, never shrunk, and
        // sticks out over the page's near edge only. A text larger than its room ends
        // with its far edge on the far limit, inside the page, wherever its near edge
        // falls.
        const auto inPage = [](double start, double size, double page, double room) {
          return size <= room ? start >= 0 && start + size <= page : start + size <= page;
        };
        const bool text = e.name() == "TEXT";
        if (w < 1 || h < 1 || !inPage(l, w, pw, text ? roomW : pw) || !inPage(t, h, ph, text ? roomH : ph))
          return QString("page %1: %2 at %3,%4 size %5x%6 (page %7x%8)")
              .arg(p)
              .arg(e.name())
              .arg(l)
              .arg(t)
              .arg(w)
              .arg(h)
              .arg(pw)
              .arg(ph);
      }
    }
    return {};
  }
  void Check() {
    Settle();
    if (!shell::MainWindowLoaded() || !W().isVisible()) return Fault("the main window is gone");
    if (W().IsBusy()) Fault("the window stays busy");
    if (QApplication::overrideCursor()) Fault("the busy cursor stays");
    CloseLeftModal();
    if (!Reported().isEmpty()) Fault("an error was reported: " + Reported().join(", "));
    if (album::Album().AlbumName.isEmpty()) return;
    const QString outside = ElementOutsideItsPage();
    if (!outside.isEmpty()) Fault("an element left its page: " + outside);
  }

  // Saves (when changed), closes through the File menu and opens the album again.
  void CloseAndReopen() {
    Log("save, File > Close, open again");
    if (album::Album().AlbumName.isEmpty()) {
      Reopen();
      return;
    }
    prompts_.emplace();
    Key(Qt::Key_S, Qt::ControlModifier);
    Settle();
    if (!album::Album().AlbumSaved) return Fault("the album was not saved: " + ShownPrompts());
    const int pages = M().PageCount();
    ChooseFromMenuBar("mnuFile", "mnuClose");
    Settle();
    if (!album::Album().AlbumName.isEmpty()) return Fault("File > Close left the album open");
    Reopen();
    Settle();
    if (album::Album().AlbumName != QFileInfo(file_).baseName())
      return Fault("the saved album does not open again: " + ShownPrompts());
    if (M().PageCount() != pages)
      Fault(QString("reopened with %1 pages, saved with %2").arg(M().PageCount()).arg(pages));
  }
  void Reopen() {
    prompts_.emplace();
    P().AnswerText(file_);
    Key(Qt::Key_O, Qt::ControlModifier);
  }

  QString ShownPrompts() {
    QStringList out;
    for (const vb::ShownPrompt& sp : P().shown()) out << sp.kind + " '" + sp.text + "' " + sp.answer;
    return out.join("; ");
  }
  QString Report() const {
    return QString("seed %1, step %2: %3\nactions:\n%4\n").arg(seed_).arg(step_).arg(fault_, log_.join('\n'));
  }

  const bool trace_ = qEnvironmentVariableIsSet("RANDOM_RUN_TRACE");
  unsigned seed_ = 0;
  int step_ = 0;
  std::mt19937 rng_;
  QStringList log_;
  QString fault_;
  QString file_, pics_;
  std::optional<vb::ScopedScriptedPrompts> prompts_;
  QTimer* watchdog_ = nullptr;
  int answering_ = 0;
};

}  // namespace

TEST_F(RandomRun, SeededUserActionsKeepTheProgramAndTheAlbumSound) {
  const int seeds = EnvInt("RANDOM_RUN_SEEDS", 3);
  const int first = EnvInt("RANDOM_RUN_FIRST_SEED", 1);
  const int steps = EnvInt("RANDOM_RUN_STEPS", 60);
  int faults = 0, actions = 0;
  for (int s = first; s < first + seeds; ++s) {
    BeginSeed(unsigned(s));
    if (HasFatalFailure()) return;
    for (int step = 0; step < steps && fault_.isEmpty(); ++step) {
      prompts_.emplace();  // the answers of one action never reach the next
      step_ = step + 1;
      OneAction();
      ++actions;
      Check();
    }
    if (fault_.isEmpty()) {
      step_ = steps + 1;
      CloseAndReopen();
      Check();
    }
    if (!fault_.isEmpty()) {
      ++faults;
      ADD_FAILURE() << Report().toStdString();
    }
    EndSeed();
  }
  std::printf("random run: %d seeds from %d, %d actions, %d faults\n", seeds, first, actions, faults);
}
