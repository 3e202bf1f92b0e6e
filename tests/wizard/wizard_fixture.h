#pragma once
// The shown main window with the real wizard, overview and styles, the supplied data
// and a scripted Prompts service. Each window the wizard shows is answered by a
// queued step that clicks the window's buttons through the window handle.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/local_webservice.h"
#include "common/test_env.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/xml_doc.h"
#include "shell/frm_about.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "wiring.h"
#include "wizard/wizard.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

// A real left click on a control (at its centre, or at `at`), sent to its window.
inline void Click(QWidget* w, QPoint at = {-1, -1}) {
  QWidget* win = w->window();
  if (!win->isVisible()) {
    win->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
  }
  QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {},
                    w->mapTo(win, at.x() < 0 ? w->rect().center() : at));
}

inline void DoubleClick(QWidget* w, QPoint at) {
  QWidget* win = w->window();
  QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, {}, w->mapTo(win, at));
}

class WizardWindowTest : public ::testing::Test {
 protected:
  vb::ScopedScriptedPrompts p;
  int depth = 0, maxDepth = 0;  // modal windows open at once

  void SetUp() override {
    static bool copied = false;
    if (!copied) {
      copied = true;
      for (const char* f : {"icon32.ico", "Logo.bmp", "Images", "Backgrounds", "Versos", "Buttons"})
        testenv::CopyData(f);
    }
    StartProgram("studio");
    p->ClearShown();  // the start-up's offer, left unanswered
  }

  void TearDown() override {
    wizard::ResetWizard();
    shell::DestroyMainWindow();
    shell::UnloadAbout();
    ResetUpCalls();
  }

  // Starts the main window for a partner; the start-up's first dialog is left unanswered.
  void StartProgram(const QString& partner) {
    wizard::ResetWizard();
    shell::DestroyMainWindow();
    shell::UnloadAbout();
    p->ClearShown();
    QByteArray text = testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.en.ini");
    text.replace("sPartner=studio", "sPartner=" + partner.toUtf8());
    // No web service answers: the start-up finds itself offline and checks no update.
    text.replace("sWebService=http://127.0.0.1:8765/",
                 "sWebService=http://127.0.0.1:" + QByteArray::number(testenv::UnusedPort()) + "/");
    testenv::WriteFile(vb::ProgramFile("Text.ini"), text);
    vb::ClearIniCache();
    for (const char* app : {"Album Studio", "Album Studio Home"}) QFile::remove(vb::SettingsFilePath(app));
    // The program moves supplied styles into the user's library: both start afresh.
    QFile::remove(vb::ProgramFile("Styles.xml"));
    QFile::remove(vb::ProgramFile("Styles2.xml"));
    testenv::CopyData("Styles.xml");
    QDir(testenv::Home() + "/Documents/My Albums").removeRecursively();
    ResetProgramState();
    WireProgram();
    wizard::ResetWizard();
    shell::frmBrenvix& w = shell::MainWindow();
    w.resize(1024, 700);
    w.Form_Load();
  }

  shell::frmBrenvix& Main() { return shell::MainWindow(); }

  // Answers the next modal window, which must be an F, with `work`.
  template <class F>
  void Then(std::function<void(F&)> work) {
    p->AnswerModal([this, work](QDialog* d) {
      maxDepth = std::max(maxDepth, ++depth);
      auto* f = dynamic_cast<F*>(d);
      EXPECT_NE(f, nullptr) << "shown instead: " << d->objectName().toStdString();
      if (f) {
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        work(*f);
      }
      --depth;
      return 0;
    });
  }

  // Windows after album creation: the standard-style dialog, left with Cancel.
  void LeaveStyleDialog() {
    p->AnswerModal([](QDialog*) { return 0; });
  }

  static QString Root(const char* attr) { return album::Album().oDOM.root().attr(attr); }
  static int ShownPages() { return overview::Model().PageCount(); }
  // Pages of the open album that carry elements of their style.
  static int StyledPages() {
    int n = 0;
    for (const vb::XmlNode& page : album::Album().oDOM.root().children("PAGE")) n += page.childCount() > 0;
    return n;
  }
  QStringList Boxes(const QString& kind = "MsgBox") {
    QStringList l;
    for (const vb::ShownPrompt& s : p->Shown(kind)) l << s.text;
    return l;
  }
  QStringList ModalWindows() {
    QStringList l;
    for (const vb::ShownPrompt& s : p->Shown("Modal")) l << s.text;
    return l;
  }
};
