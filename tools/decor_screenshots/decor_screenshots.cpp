// Pictures of the decoration dialogs for the documentation, written to the folder
// DECOR_SCREENSHOTS names:
//   DECOR_SCREENSHOTS=docs build/bin/decor_screenshots
// A tool, not a test: it runs in the tests' environment (temporary HOME and program
// folder) but is not part of the suite.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "../screenshot_language.h"
#include "app/color_picker.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "overview/overview_test_util.h"
#include "platform/imaging/thumb_list.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

using namespace ovtest;

namespace {

void Save(QWidget* w, const QString& file) {
  w->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->grab().toImage().save(file)) << file.toStdString();
}

}  // namespace

TEST(DecorScreenshots, Dialogs) {
  const QString out = qEnvironmentVariable("DECOR_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set DECOR_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  testenv::CopyData("Backgrounds");
  FreshOverview();  // installs the English language file: the chosen one comes after it
  const QString lang = UseScreenshotLanguage();
  vb::ClearIniCache();
  LoadTextTableStage1();
  LoadTextTableStage2();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.show();
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("TwoSidedA4")));
  w.SelectTab(1);
  album::Album().CurPage = 1;

  prompts->AnswerModal([&](QDialog* d) {
    auto* f = dynamic_cast<decor::frmBackground*>(d);
    if (f) {
      f->IkThumb2->Select(2);
      Save(f, out + "/decor_background" + lang + ".png");
      f->Unload();
    }
    return 0;
  });
  w.mnuChangeBackgrounds_Click();

  prompts->AnswerModal([&](QDialog* d) {
    auto* f = dynamic_cast<decor::frmBorder*>(d);
    if (f) {
      f->cmbWidth->ListIndex(2);
      Save(f, out + "/decor_border" + lang + ".png");
      // The picker open over the dialog, its cell under the pointer marked.
      QTimer::singleShot(0, [&] {
        QWidget* p = colorpicker::oColorPicker().Popup();
        if (!p) return;
        QTest::mouseMove(p->windowHandle(), QPoint(66, 90));
        QImage shot(f->width() + 200, f->height() + 220, QImage::Format_RGB32);
        shot.fill(Qt::darkGray);
        QPainter painter(&shot);
        painter.drawImage(0, 0, f->grab().toImage());
        painter.drawImage(f->width() / 2, f->height() / 2, p->grab().toImage());
        painter.end();
        EXPECT_TRUE(shot.save(out + "/decor_picker" + lang + ".png"));
        QTest::keyClick(p, Qt::Key_Escape);
      });
      f->cmdColor_Click();
      f->Unload();
    }
    return 0;
  });
  shell::MainWindow().mnu("mnuChangeBorder")->trigger();
  shell::DestroyMainWindow();
}
