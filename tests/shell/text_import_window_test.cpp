// Texts imported from a workbook through the shown main window: a right click on a text
// box chooses the import, the file dialog answers a workbook, and a workbook that is no
// workbook or too large for a text import is refused with its message while the
// program goes on; the import window's place and its Escape.

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "album/editor_gate.h"
#include "app/text_table.h"
#include "common/shown_region.h"
#include "common/workbook_files.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "platform/forms/busy.h"
#include "platform/forms/form.h"
#include "platform/prompts.h"
#include "shell/shown_main_window.h"
#include "text/text_import.h"

namespace {

class TextImportWindow : public ShownMainWindow {
 protected:
  // The main window with the English texts: its menus and the import's messages.
  void SetUp() override {
    ShowMainWindowWithTexts({"Text.ini"}, QSize(1100, 760));
    // The pop-up menus were made before the texts were read.
    mainform::Form().mnu("mnuImportText")->setText(GetFromINI("frmBrenvix", "mnuImportText.Caption"));
  }
  void TearDown() override {
    text::CloseImportWindow();
    ShownMainWindow::TearDown();
  }
  // A right click on the first text box of the page shown, choosing the import of `file`.
  void Import(const QString& file) {
    QWidget* box = overview::Model().txtPage[1].Widget();
    ASSERT_TRUE(box && box->isVisible());
    prompts_->AnswerPopup("Import texts from a worksheet...");
    prompts_->AnswerText(file);
    prompts_->AnswerMsgBox(vb::vbOK);
    prompts_->ClearShown();
    RightClickBox();  // a drawn text box takes presses on the pixels of its text only
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts_->Shown("MsgBox").empty(); }));
    ASSERT_EQ(prompts_->Shown("Popup").size(), 1u);
  }
  // A right click on the first text box of the page shown, through the window.
  void RightClickBox() {
    shell::frmBrenvix& w = shell::MainWindow();
    QWidget* box = overview::Model().txtPage[1].Widget();
    const QPoint at = testshape::ShownRegion(box).isEmpty() ? box->rect().center()
                                                            : testshape::ShownRegion(box).begin()->center();
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, box->mapTo(&w, at));
  }
  vb::ScopedScriptedPrompts prompts_;
};

TEST_F(TextImportWindow, CraftedWorkbooksAreRefusedWithAMessage) {
  ShowPageLarge(ovtest::FixtureAlbum("TwoSidedA4"));
  const QString tooLarge =
      "The workbook holds more cells or more text than a text import can use. Save the cells with the texts "
      "you need in a smaller workbook and import that one.";
  const QString damaged =
      "The workbook is damaged and could not be read. Open it in your spreadsheet program, save it again and "
      "import it again.";
  const QString notAWorkbook = "The file could not be read as a workbook (.xls, .xlsx or .ods).";
  const struct {
    const char* file;
    QString message;
  } cases[] = {
      {"blanks.xlsx", tooLarge},          {"many-sheets.xlsx", tooLarge},
      {"repeated.ods", tooLarge},         {"damaged-sectors.xls", damaged},
      {"nested-tables.ods", damaged},     {"entities.xlsx", damaged},
      {"changed-digit.xlsx", damaged},    {"sheet-method-14.xlsx", damaged},
      {"skipped-elements.xlsx", damaged}, {"../../../fixtures/workbooks/make_workbooks.py", notAWorkbook},
  };
  const QByteArray doc = album::Album().oDOM.toBytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Import(QStringLiteral(ALBUM_FIXTURES_DIR "/../fuzz/corpus/workbook/") + c.file);
    const vb::ShownPrompt box = prompts_->Shown("MsgBox").back();
    EXPECT_EQ(box.text.toStdString(), c.message.toStdString());
    EXPECT_EQ(box.title.toStdString(), "Workbook error");
    EXPECT_EQ(box.style & 0x70, vb::vbCritical);
    EXPECT_FALSE(album::EditorOpen(album::Editor::Import));
    EXPECT_TRUE(shell::MainWindow().isVisible());
  }
  EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
  // The file dialog offers the three formats, described from the language file.
  const vb::ShownPrompt dialog = prompts_->Shown("OpenFile").back();
  EXPECT_EQ(dialog.items.join("|").toStdString(), "Workbooks (*.xls *.xlsx *.ods)");
  // A workbook within the limits opens the import window.
  Import(QStringLiteral(ALBUM_FIXTURES_DIR "/../fuzz/corpus/workbook/edge-cells.xlsx"));
  EXPECT_EQ(prompts_->Shown("MsgBox").back().title.toStdString(), "Import texts");
  EXPECT_TRUE(album::EditorOpen(album::Editor::Import));
}

// The import window opens over the middle of the main window, owned by it so that it
// stays above it, with its frame on the screen even when the main window is not; Escape
// closes it and fills nothing.
TEST_F(TextImportWindow, TheImportWindowOpensOverTheMainWindowAndEscapeClosesIt) {
  ShowPageLarge(ovtest::FixtureAlbum("TwoSidedA4"));
  shell::frmBrenvix& w = shell::MainWindow();
  const QRect screen = w.screen()->availableGeometry();
  const struct {
    QRect main;    // the main window's place
    bool centred;  // whether the import window can stand over its middle
  } cases[] = {
      {QRect(screen.topLeft() + QPoint(20, 20), screen.size() - QSize(40, 40)), true},
      // Mostly above and left of the screen: the import window keeps to the screen.
      {QRect(screen.topLeft() - QPoint(500, 400), screen.size() - QSize(40, 40)), false},
  };
  const QByteArray doc = album::Album().oDOM.toBytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centred);
    w.setGeometry(c.main);
    QCoreApplication::processEvents();
    Import(QStringLiteral(ALBUM_FIXTURES_DIR "/../fuzz/corpus/workbook/edge-cells.xlsx"));
    vb::Form* import = nullptr;
    for (vb::Form* f : vb::Form::Loaded())
      if (f->Name() == "frmImport" && f->isVisible()) import = f;
    ASSERT_TRUE(import);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(import));
    EXPECT_EQ(import->windowHandle()->transientParent(), w.windowHandle());
    const QRect frame = import->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    if (c.centred) {
      EXPECT_NEAR(frame.center().x(), w.geometry().center().x(), 2);
      EXPECT_NEAR(frame.center().y(), w.geometry().center().y(), 2);
    } else {
      EXPECT_EQ(frame.topLeft(), screen.topLeft());
    }
    QPointer<vb::Form> open(import);
    QTest::keyClick(import->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
    EXPECT_FALSE(album::EditorOpen(album::Editor::Import));
  }
  EXPECT_EQ(album::Album().oDOM.toBytes(), doc);
  EXPECT_TRUE(album::Album().AlbumSaved);
}

// The workbook is read off the window thread: the window goes on taking its events
// meanwhile, while input that would start another command is dropped. An .ods of 28 KB
// whose one cell marks 500,000 runs of 1,000 spaces is refused as too large.
TEST_F(TextImportWindow, TheWindowAnswersWhileAWorkbookIsRead) {
  ShowPageLarge(ovtest::FixtureAlbum("TwoSidedA4"));
  QTemporaryDir dir;
  const QString bomb = dir.filePath("spaces.ods");
  ASSERT_TRUE(workbookfiles::WriteOds(bomb, workbookfiles::Repeat("<text:s text:c=\"1000\"/>", 500000)));
  int duringRead = 0;  // events handled while the busy read ran
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!vb::IsBusy() || duringRead++ > 0) return;
    RightClickBox();  // another command: its pop-up menu must not open
  });
  probe.start();
  Import(bomb);
  probe.stop();
  EXPECT_GE(duringRead, 1);
  EXPECT_EQ(prompts_->Shown("Popup").size(), 1u);
  EXPECT_EQ(prompts_->Shown("MsgBox").back().title.toStdString(), "Workbook error");
  EXPECT_FALSE(vb::IsBusy());
  EXPECT_FALSE(album::EditorOpen(album::Editor::Import));
}

}  // namespace
