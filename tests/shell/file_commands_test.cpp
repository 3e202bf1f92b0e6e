/*
 * Tests the pieces behind the file commands without any window: the save-changes prompt gives an
 * outcome for each answer, the Save As name check and its texts list the forbidden characters, and
 * copying an album's pictures picks files by the end of their names. Each prompt case installs its
 * own scripted prompts, so the message boxes it records are that case's alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/test_env.h"
#include "platform/prompts.h"
#include "shell/file_commands.h"

using namespace shell;

// Each row is an album name, its saved flag, the scripted answer, whether the save callback
// succeeds, the expected outcome and whether the callback ran. An empty name or a saved album asks
// nothing and goes on; Yes with a failing save gives Cancel.
TEST(SavePrompt, Matrix) {
  struct Case {
    const char* album;
    bool saved;
    int answer;  // 0: no prompt expected
    bool saveOk;
    PromptOutcome outcome;
    bool saves;
  } cases[] = {
      {"", false, 0, true, PromptOutcome::GoOn, false},
      {"Holiday", true, 0, true, PromptOutcome::GoOn, false},
      {"Holiday", false, vb::vbYes, true, PromptOutcome::GoOn, true},
      {"Holiday", false, vb::vbYes, false, PromptOutcome::Cancel, true},  // failed save stops the command
      {"Holiday", false, vb::vbNo, true, PromptOutcome::GoOn, false},
      {"Holiday", false, vb::vbCancel, true, PromptOutcome::Cancel, false},
  };
  for (const auto& c : cases) {
    vb::ScopedScriptedPrompts p;
    if (c.answer) p->AnswerMsgBox(c.answer);
    bool saved = false;
    // The box text joins prefix, album and suffix with blanks, as checked below: "Save changes to"
    // + "Holiday" + "?" gives "Save changes to Holiday ?".
    const PromptOutcome o = SaveChangesPrompt({c.album, c.saved, "Studio", "Save changes to", "?"}, [&] {
      saved = true;
      return c.saveOk;
    });
    EXPECT_EQ(o, c.outcome) << c.album << " " << c.answer;
    EXPECT_EQ(saved, c.saves);
    const auto shown = p->Shown("MsgBox");
    // ASSERT rather than EXPECT, so shown[0] is never read when no box was recorded.
    ASSERT_EQ(shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(shown[0].text, "Save changes to Holiday ?");
      EXPECT_EQ(shown[0].style, vb::vbYesNoCancel);
      EXPECT_EQ(shown[0].title, "Studio");
    }
  }
}

TEST(SaveAs, NameChecksAndTexts) {
  // One name for each of the nine characters listed in the texts below.
  for (const char* bad : {"a\\b", "a/b", "c:", "x*", "why?", "say \"hi\"", "<a", "b>", "a|b"})
    EXPECT_TRUE(HasForbiddenChar(bad)) << bad;
  for (const char* ok : {"Holiday 2006", "50%", "(x)", "it's"}) EXPECT_FALSE(HasForbiddenChar(ok)) << ok;
  // CRLF, the first text, CRLF, the forbidden characters separated by blanks, an empty line, then
  // the second text.
  EXPECT_EQ(SaveAsPromptText("New name:", "Then OK."),
            "\r\nNew name:\r\n\\ / : * ? \" < > |\r\n\r\nThen OK.");
  EXPECT_EQ(ForbiddenNameText("Not:"), "Not:\r\n\\ / : * ? \" < > |");
}

// The match ignores case and needs no dot: PHOTO.JPG and xjpg are copied, pic.jpeg is not, and the
// folder sub.jpg is skipped; an existing _1.jpg in the target is replaced.
TEST(SaveAs, CopiesOnlyFilesEndingInJpg) {
  const QString from = testenv::NewDir("old"), to = testenv::NewDir("new");
  for (const char* n : {"_1.jpg", "PHOTO.JPG", "pic.jpeg", "notes.txt", "old.aml", "xjpg"})
    testenv::WriteFile(from + "/" + n, QByteArray("new ") + n);
  QDir(from).mkdir("sub.jpg");
  testenv::WriteFile(to + "/_1.jpg", "stale");
  const vb::HeldFolder old(from);
  const PictureCopies copies = CopyAlbumPictures(&old, vb::HeldFolder(to));
  EXPECT_TRUE(copies.listed);
  EXPECT_TRUE(copies.failed.isEmpty());
  QStringList got = QDir(to).entryList(QDir::Files);
  got.sort();
  EXPECT_EQ(got, (QStringList{"PHOTO.JPG", "_1.jpg", "xjpg"}));
  EXPECT_EQ(testenv::ReadFile(to + "/_1.jpg"), "new _1.jpg");
  EXPECT_FALSE(QDir(to + "/sub.jpg").exists());
}
