#pragma once
// An album of given pages opened into the main window's overview, for the text box
// commands.

#include <QDir>

#include <gtest/gtest.h>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "overview/overview_test_util.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"

namespace texttest {

inline overview::PageModel& M() {
  return overview::Model();
}

class TextBoxes : public ::testing::Test {
 protected:
  // Opens an album of type 10A4 whose pages are the given markup.
  void OpenXml(const QString& pages) {
    ovtest::FreshOverview();
    const QString dir = testenv::NewDir("own") + "/Own/";
    QDir().mkpath(dir);
    testenv::WriteFile(dir + "Own.aml",
                       ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" "
                        "VERSION=\"2.9a\" COVER=\"P\">" +
                        pages + "</ALBUM>")
                           .toUtf8());
    ASSERT_TRUE(shell::OpenAlbumFile(dir + "Own.aml"));
    album::Album().AlbumSaved = true;
  }
  vb::ScopedScriptedPrompts prompts_;
  static vb::XmlNode Text(int page, int k) {
    return album::Album().oDOM.root().child(page - 1).children("TEXT")[size_t(k - 1)];
  }
  static int Slot(int page, int k) { return album::SlotOf(page, k, album::TxtSlots()); }
};

}  // namespace texttest
