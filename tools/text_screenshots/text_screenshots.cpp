// Pictures of text boxes for the documentation, written to the folder
// TEXT_SCREENSHOTS names:
//   TEXT_SCREENSHOTS=docs build/bin/text_screenshots
// A page with texts at 0, 90, 180 and 270 degrees in the overview and the page view,
// and the text editor open on one of them. A tool, not a test of the suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "album/page_plan.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "placement/current_element.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "text/frm_text_processor.h"
#include "text/text_commands.h"

using namespace ovtest;

TEST(TextScreenshots, FourAngles) {
  const QString out = qEnvironmentVariable("TEXT_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set TEXT_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  FreshOverview();
  testenv::CopyData("Buttons");
  // The text editor's captions are written straight into the text table here, so the editor
  // picture shows these strings.
  TextTable& tx = Texts();
  tx.frmTextProcessor_Me_Caption = "Text";
  tx.frmTextProcessor_chkSave_Caption = "Use these settings for new text boxes";
  tx.frmTextProcessor_cmdOK_Caption = "OK";
  tx.frmTextProcessor_cmdCancel_Caption = "Cancel";
  tx.frmTextProcessor_lblEnter_Caption = "Type your text:";
  vb::ScopedScriptedPrompts prompts;
  // A fixed font list that includes the Arial every box below names.
  FontList() = QStringList{"Times New Roman", "Arial"};
  const QString dir = testenv::NewDir("shots") + "/Texts/";
  QDir().mkpath(dir);
  // The four-argument arg fills the lowest remaining placeholders in order: %5 the alignment, %6
  // the angle, %7 the colour, %8 the text. The text goes in unescaped, so callers pass it already
  // escaped for XML.
  const auto box = [](int left, int top, int w, int h, const char* angle, const char* align, const char* text,
                      const char* colour) {
    return QString(
               "<TEXT LEFT=\"%1\" TOP=\"%2\" WIDTH=\"%3\" HEIGHT=\"%4\" HALIGN=\"%5\" ROTATION=\"%6\" "
               "SIZE=\"28pt\" FONT=\"Arial\" COLOR=\"%7\" EMPH=\"BOLD\">%8</TEXT>")
        .arg(left)
        .arg(top)
        .arg(w)
        .arg(h)
        .arg(align, angle, colour, text);
  };
  // Page 1 holds boxes turned by 0, 90, 180 and -90 degrees and a two-line caption whose escaped
  // markup reads as a RETURN tag once parsed. Page 2 is left empty.
  const QString page =
      "<PAGE NR=\"1\">" + box(1500, 300, 4800, 700, "0", "LEFT", "Zero degrees", "C03020") +
      box(300, 1200, 700, 3500, "90", "CENTER", "Ninety degrees", "2050C0") +
      box(1500, 4300, 4800, 700, "180", "LEFT", "Upside down", "208040") +
      box(6800, 1200, 700, 3500, "-90", "RIGHT", "Turned right", "804090") +
      box(2000, 1800, 3800, 1800, "0", "CENTER", "A caption&lt;RETURN/&gt;on two lines", "000000") +
      "</PAGE><PAGE NR=\"2\"/>";
  // The album is written as UTF-8 into its own new folder and then opened from there like any
  // album file.
  testenv::WriteFile(dir + "Texts.aml",
                     ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" "
                      "VERSION=\"2.9a\" COVER=\"P\">" +
                      page + "</ALBUM>")
                         .toUtf8());
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.show();
  w.Form_Resize();
  ASSERT_TRUE(shell::OpenAlbumFile(dir + "Texts.aml"));
  // The overview is shot first. Page 1 is made current before the page view tab is selected, so
  // the second picture shows that page.
  w.SelectTab(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.picPages->grab().toImage().save(out + "/text_overview_angles.png"));
  album::SetCurPage(1);
  w.SelectTab(2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.picPages->grab().toImage().save(out + "/text_pageview_angles.png"));
  // SlotOf maps page 1, box 5 to its text slot. That is the two-line caption, the fifth box
  // written above, which the editor then opens on.
  placement::Cur().CurTxtIndex = album::SlotOf(1, 5, album::TxtSlots());
  text::mnuEditText_Click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(text::TextEditor().grab().toImage().save(out + "/text_editor.png"));
  // Teardown runs in reverse of the setup: the editor is closed, the overview tab is selected
  // again, the page view is reset, and the main window is destroyed.
  text::UnloadTextEditor();
  w.SelectTab(1);
  pageview::ResetPageView();
  shell::DestroyMainWindow();
}
