// The Qt prompts as the user sees them.

#include <QFile>
#include <QIcon>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

TEST(QtPrompts, EveryMessageBoxCarriesTheProgramsIcon) {
  // No window of the program is active, as when a refused album is reported at start-up.
  testenv::CopyData("icon32.ico");
  const QImage expected = QIcon(vb::ProgramFile("icon32.ico")).pixmap(32, 32).toImage();
  ASSERT_FALSE(expected.isNull());
  for (int style : {vb::vbOKOnly | vb::vbCritical, vb::vbYesNoCancel | vb::vbQuestion, int(vb::vbOKCancel)}) {
    testenv::LookAtMessageBox(style, [&](QMessageBox& box) {
      EXPECT_EQ(box.windowIcon().pixmap(32, 32).toImage(), expected) << style;
    });
  }
  QFile::remove(vb::ProgramFile("icon32.ico"));
}
