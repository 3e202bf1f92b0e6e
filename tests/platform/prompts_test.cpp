// The Qt prompts as the user sees them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

TEST(QtPrompts, EveryMessageBoxCarriesTheProgramsIcon) {
  // No window of the program is active, as when a refused album is reported at start-up.
  testenv::CopyData("icon32.ico");
  // The expected image comes from the icon copied into the program folder; the copy is removed at
  // the end.
  const QImage expected = QIcon(vb::ProgramFile("icon32.ico")).pixmap(32, 32).toImage();
  ASSERT_FALSE(expected.isNull());
  // One style has no icon flag, so the program's icon must be set whatever the style.
  for (int style : {vb::vbOKOnly | vb::vbCritical, vb::vbYesNoCancel | vb::vbQuestion, int(vb::vbOKCancel)}) {
    testenv::LookAtMessageBox(style, [&](QMessageBox& box) {
      EXPECT_EQ(box.windowIcon().pixmap(32, 32).toImage(), expected) << style;
    });
  }
  QFile::remove(vb::ProgramFile("icon32.ico"));
}

TEST(QtPrompts, FileDialogFiltersInTheClassicFormAreWrittenInQtsForm) {
  // Pairs are "description|patterns" separated by |, with ; between patterns. A parenthesised
  // description is replaced by the patterns, and a filter without | passes unchanged.
  const struct {
    const char* classic;
    const char* qt;
  } cases[] = {
      {"Workbooks (*.xls *.xlsx *.ods)|*.xls;*.xlsx;*.ods", "Workbooks (*.xls *.xlsx *.ods)"},
      {"Album Markup Files (*.aml)|*.aml", "Album Markup Files (*.aml)"},
      {"Albumbestanden|*.aml|Alle|*.*", "Albumbestanden (*.aml);;Alle (*.*)"},
      {"Pictures (*.jpg)|*.jpg;*.jpeg", "Pictures (*.jpg *.jpeg)"},
      {"Album Markup Files (*.aml)", "Album Markup Files (*.aml)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::QtFileFilter(c.classic), c.qt) << c.classic;
  // The dialog offers what the filter names.
  QStringList offered;
  // OpenFile blocks in the dialog's own loop, so this zero-delay timer runs inside it: it reads
  // the offered filters and rejects the dialog so that OpenFile returns.
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      offered = d->nameFilters();
      d->reject();
    }
  });
  vb::QtPrompts().OpenFile("Import", QDir::tempPath(), "Workbooks (*.xls *.xlsx *.ods)|*.xls;*.xlsx;*.ods");
  EXPECT_EQ(offered, QStringList{"Workbooks (*.xls *.xlsx *.ods)"});
}
