/*
 * Tests of album creation through the main form, each starting from a fresh album state with
 * scripted prompts that record every box shown. A refused name shows exactly one box and leaves
 * the albums folder empty. An existing folder is reused only when it holds no album file, and a
 * missing albums folder is never made. An empty name creates nothing and never calls the dressing
 * callback. A first save that fails still leaves the album created, with its pages, but marked
 * changed.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album_test_util.h"
#include "mainform/album_answers.h"
#include "platform/prompts.h"

using namespace album;

TEST(AlbumCreate, NameChecksShowTheirBoxes) {
  struct Case {
    const char* name;
    int style;
    const char* text;
  } cases[] = {
      {"", vb::vbExclamation, "Please give the album a name."},
      {"a/b", vb::vbCritical, "A name cannot contain any of these characters:\n\\ / : * ? \" < > |"},
      {"say \"x\"", vb::vbCritical, "A name cannot contain any of these characters:\n\\ / : * ? \" < > |"},
      {"..", vb::vbCritical, "A name cannot contain any of these characters:\n\\ / : * ? \" < > |"},
      {".hidden", vb::vbCritical, "A name cannot contain any of these characters:\n\\ / : * ? \" < > |"},
      {"tab\there", vb::vbCritical, "A name cannot contain any of these characters:\n\\ / : * ? \" < > |"},
      {"it's 100%", vb::vbExclamation, "The sign ' cannot be used in a name."},
      {"100% (x)", vb::vbExclamation, "The sign % cannot be used in a name."},
      {"a(b)", vb::vbExclamation, "The sign ( cannot be used in a name."},
      {"a)b", vb::vbExclamation, "The sign ) cannot be used in a name."},
  };
  for (const auto& c : cases) {
    // A fresh albums folder for each case, so the emptiness check below sees only what this name
    // left.
    const QString dir = albumtest::FreshAlbumState("names");
    vb::ScopedScriptedPrompts prompts;
    EXPECT_FALSE(mainform::CreateAlbumFolder(QString::fromUtf8(c.name))) << c.name;
    const auto boxes = prompts->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].style, c.style) << c.name;
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(boxes[0].title, "Album Test");
    EXPECT_TRUE(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << c.name;
  }
}

TEST(AlbumCreate, FoldersMadeReusedOrRefused) {
  const QString dir = albumtest::FreshAlbumState("folders");
  vb::ScopedScriptedPrompts prompts;
  EXPECT_TRUE(mainform::CreateAlbumFolder("Summer 2024"));
  EXPECT_TRUE(QDir(dir + "Summer 2024").exists());
  // A folder without its album file is used as it is.
  testenv::WriteFile(dir + "Kept/_1.jpg", "x");
  EXPECT_TRUE(mainform::CreateAlbumFolder("Kept"));
  EXPECT_TRUE(QFile::exists(dir + "Kept/_1.jpg"));
  // Neither the new folder nor the reused one showed a box.
  EXPECT_TRUE(prompts->shown().empty());
  // With its album file inside it is refused.
  testenv::WriteFile(dir + "Kept/Kept.aml", "<ALBUM/>");
  EXPECT_FALSE(mainform::CreateAlbumFolder("Kept"));
  // The albums folder itself is never made here.
  Album().AlbumsDir = dir + "gone/";
  EXPECT_FALSE(mainform::CreateAlbumFolder("New"));
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "There already is an album named 'Kept'.");
  EXPECT_EQ(boxes[0].style, vb::vbCritical);
  EXPECT_EQ(boxes[1].text, "Error creating folder '" + dir + "gone/New'.");
  EXPECT_FALSE(QDir(dir + "gone").exists());
}

TEST(AlbumCreate, EmptyNameCreatesNothing) {
  albumtest::FreshAlbumState("noname");
  vb::ScopedScriptedPrompts prompts;
  Album().PageType = "20A4";
  int dressed = 0;
  // The counter shows whether the dressing callback ran; with an empty name it must stay at zero.
  EXPECT_FALSE(mainform::CreateAlbum("", nullptr, "/home/u/Pictures", [&] { ++dressed; }).created);
  EXPECT_EQ(dressed, 0);
  EXPECT_FALSE(Album().oDOM.root());
  EXPECT_EQ(Product().AlbumFormat, "");
}

TEST(AlbumCreate, FailedFirstSaveLeavesTheAlbumChanged) {
  const QString dir = albumtest::FreshAlbumState("firstsave");
  vb::ScopedScriptedPrompts prompts;
  Album().PageType = "20A4";
  Album().CoverType = "P";
  const CreateOutcome made = mainform::CreateAlbum("NoFolder", nullptr, {});  // its folder was never made
  EXPECT_TRUE(made.created);
  EXPECT_FALSE(made.saved);
  EXPECT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_FALSE(Album().AlbumSaved);
  EXPECT_TRUE(Album().Caption.endsWith(ChangeMark()));
  EXPECT_EQ(Album().Caption, "Album Test - NoFolder (A4 - 297x210mm) (changed)");
  // A 20A4 album gets 40 PAGE children even though its save failed.
  EXPECT_EQ(Album().oDOM.root().childCount(), 40);
}
