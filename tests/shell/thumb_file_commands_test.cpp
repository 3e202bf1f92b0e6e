// The thumbnail list's pop-up menu: copy, new name, delete and quarter turns of the
// selected picture file, driven through the menu of the shown main window.
#include <QDir>
#include <QImage>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <set>

#include "common/exif_fixture.h"
#include "platform/fs_util.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "shell/picture_browser.h"
#include "shell/thumb_file_commands.h"
#include "shell_fixture.h"

using namespace shell;

TEST(ThumbFileNames, NumberedCopyNames) {
  struct Case {
    const char* name;
    std::set<QString> taken;
    const char* copy;
  } cases[] = {
      {"photo.jpg", {}, "photo(0).jpg"},
      {"photo.jpg", {"photo(0).jpg"}, "photo(1).jpg"},
      {"photo(0).jpg", {"photo(0).jpg"}, "photo(1).jpg"},
      {"photo(1).jpg", {"photo(1).jpg"}, "photo(0).jpg"},
      {"photo(12).jpg", {"photo(12).jpg"}, "photo(0).jpg"},
      {"photo(123).jpg", {"photo(123).jpg"}, "photo(123)(0).jpg"},
      {"photo(1a).jpg", {}, "photo(1a)(0).jpg"},
      {"a(1).jpg", {"a(1).jpg"}, "a(0).jpg"},
      {"(1).jpg", {"(1).jpg"}, "(1)(0).jpg"},
      {"img.jpeg", {"img.jpeg"}, "img(0).jpeg"},
      {"img(3).jpeg", {"img(3).jpeg"}, "img(0).jpeg"},
      {"my.holiday.png", {}, "my.holiday(0).png"},
      {"notes", {}, "notes(0)"},
      {"scan(7)", {}, "scan(0)"},
      {"a.b", {}, "a(0).b"},
  };
  for (const auto& c : cases) {
    const CopyStem stem = CopyStemOf(c.name);
    const int n = FreeCopyNumber(stem, [&](const QString& name) { return c.taken.count(name) > 0; });
    ASSERT_GE(n, 0) << c.name;
    EXPECT_EQ(stem.Numbered(n), c.copy) << c.name;
  }
  // The counter ends at 32767 instead of running on.
  int asked = 0;
  EXPECT_EQ(FreeCopyNumber(CopyStemOf("photo.jpg"), [&](const QString&) { return ++asked > 0; }), -1);
  EXPECT_EQ(asked, kLastCopyNumber + 1);
  EXPECT_EQ(FreeCopyNumber(CopyStemOf("photo.jpg"), [](const QString& n) { return n != "photo(32767).jpg"; }),
            32767);
}

TEST(ThumbFileNames, NewNamesThatAreRefusedOrAskedAgain) {
  const auto exists = [](const QString& name) { return name == "taken.jpg" || name == "Photo.JPG"; };
  struct Case {
    const char* answer;
    NewNameCheck check;
  } cases[] = {
      {"", NewNameCheck::Keep},
      {"photo.jpg", NewNameCheck::Keep},
      {"new.jpg", NewNameCheck::Rename},
      {"new", NewNameCheck::Rename},
      {"taken.jpg", NewNameCheck::Exists},
      {"Photo.JPG", NewNameCheck::Exists},  // only the case differs
      {"a?.jpg", NewNameCheck::Refused},
      {"sub/x.jpg", NewNameCheck::Refused},
      {"a\\b.jpg", NewNameCheck::Refused},
      {".", NewNameCheck::Refused},
      {"..", NewNameCheck::Refused},
      {"line\nbreak.jpg", NewNameCheck::Refused},
      {"...", NewNameCheck::Rename},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckNewName(c.answer, "photo.jpg", exists), c.check) << c.answer;
}

namespace {

class ThumbMenuTest : public ShellTest {
 protected:
  vb::ScopedScriptedPrompts prompts;
  QString dir;
  ThumbListControl* list = nullptr;
  // The file names the thumbnail list shows, in its order.
  QStringList Listed() const {
    QStringList names;
    for (int i = 1; i <= list->Count(); ++i) names << QFileInfo(list->FileAt(i)).fileName();
    return names;
  }

  void SetUp() override {
    ShellTest::SetUp();
    dir = testenv::NewDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    vb::SetFileFaultHook(nullptr);
    ShellTest::TearDown();
  }

  frmBrenvix& Show() {
    frmBrenvix& w = Start();
    auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
    list = dynamic_cast<ThumbListControl*>(w.IkThumb1);
    EXPECT_TRUE(tree && list);
    tree->SetSelectedFolder(dir);
    Browser().FT1_FolderClick();
    w.show();
    list->show();
    list->resize(300, 300);
    return w;
  }
  int IndexOf(const QString& name) const {
    for (int i = 1; i <= list->Count(); ++i)
      if (list->FileAt(i) == name) return i;
    return 0;
  }
  // A right press on the thumbnail ("": with nothing selected), the menu's entry, and
  // the answers of the prompts the command then shows, in order (a text for an input
  // box, a button for a message box).
  void Pick(const QString& file, const QString& entry, const QVariantList& answers = {}) {
    prompts->ClearShown();
    const int i = IndexOf(file);
    list->Select(i);
    prompts->AnswerPopup(entry);
    for (const QVariant& a : answers)
      a.typeId() == QMetaType::Int ? prompts->AnswerMsgBox(a.toInt()) : prompts->AnswerText(a.toString());
    if (i > 0)
      QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->CellRect(i).center());
    else
      PopupThumbMenu();
    ASSERT_EQ(prompts->Shown("Popup").size(), 1u);
    EXPECT_EQ(prompts->Shown("Popup")[0].answer, entry);
  }
  // The folder's files, the list's cache file left out.
  QStringList Files() const {
    QStringList f = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    f.removeAll("thumbnail.dat");
    return f;
  }
  QStringList Messages() {
    QStringList m;
    for (const auto& p : prompts->Shown("MsgBox")) m << p.text;
    return m;
  }
  void WriteJpeg(const QString& name, const QImage& img) {
    testenv::WriteFile(dir + "/" + name, imaging::EncodeJpeg(img, 90));
  }
};

}  // namespace

TEST_F(ThumbMenuTest, CopyRenameAndDeleteTheSelectedFileOnly) {
  WriteJpeg("photo.jpg", testenv::Marked(40, 30));
  WriteJpeg("other.jpg", testenv::Marked(30, 40));
  album::Album().oDOM.loadXml("<ALBUM><PAGE NR=\"1\"/></ALBUM>");
  const QByteArray albumXml = album::Album().oDOM.toBytes();
  Show();
  ASSERT_EQ(list->Count(), 2);

  Pick("photo.jpg", "Copy picture");
  Pick("photo.jpg", "Copy picture");
  EXPECT_EQ(Files(), QStringList({"other.jpg", "photo(0).jpg", "photo(1).jpg", "photo.jpg"}));
  EXPECT_EQ(testenv::ReadFile(dir + "/photo(1).jpg"), testenv::ReadFile(dir + "/photo.jpg"));
  EXPECT_EQ(Listed(), Files());  // the list was reloaded
  EXPECT_EQ(list->Count(), 4);

  // A new name: refused names and taken names ask again, with the current name.
  Pick("photo(1).jpg", "Rename...",
       {"bad?name.jpg", vb::vbOK, "other.jpg", vb::vbOK, "..", vb::vbOK, "new.jpg"});
  const auto asked = prompts->Shown("InputBox");
  ASSERT_EQ(asked.size(), 4u);
  for (const auto& a : asked) {
    EXPECT_EQ(a.title, AppName());
    EXPECT_TRUE(
        a.text.startsWith("\r\nA name may not contain any of these characters:\r\n\\ / : * ? \" < > |"));
  }
  const QString refusal = "A name may not contain any of these characters:\r\n\\ / : * ? \" < > |";
  EXPECT_EQ(
      Messages(),
      QStringList({refusal, "A file with this name already exists. Please choose another name.", refusal}));
  EXPECT_EQ(Files(), QStringList({"new.jpg", "other.jpg", "photo(0).jpg", "photo.jpg"}));
  EXPECT_EQ(Listed(), Files());  // the list was reloaded

  // Cancel and the unchanged name end the command without a reload.
  Pick("new.jpg", "Rename...", {""});
  Pick("new.jpg", "Rename...", {"new.jpg"});
  EXPECT_EQ(Listed(), Files());
  EXPECT_TRUE(Messages().isEmpty());

  // Delete: No keeps the file; Yes deletes it, read-only as well.
  Pick("new.jpg", "Delete", {vb::vbNo});
  EXPECT_TRUE(QFile::exists(dir + "/new.jpg"));
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts->Shown("MsgBox")[0].text, "Do you want to delete this picture file from your computer?");
  EXPECT_EQ(prompts->Shown("MsgBox")[0].style, vb::vbYesNo);
  QFile::setPermissions(dir + "/new.jpg", QFileDevice::ReadOwner);
  Pick("new.jpg", "Delete", {vb::vbYes});
  EXPECT_EQ(Files(), QStringList({"other.jpg", "photo(0).jpg", "photo.jpg"}));
  EXPECT_EQ(Listed(), Files());  // the list was reloaded

  // A file gone since the list was made: the failure box, no reload.
  QFile::remove(dir + "/photo(0).jpg");
  Pick("photo(0).jpg", "Delete", {vb::vbYes});
  EXPECT_EQ(Messages().last(), "Error deleting file '" + dir + "/photo(0).jpg'.");
  EXPECT_EQ(Listed(), QStringList({"other.jpg", "photo(0).jpg", "photo.jpg"}));  // as it was

  // Nothing selected: every command does nothing and shows nothing.
  for (const char* entry :
       {"Copy picture", "Edit picture...", "Rename...", "Delete", "Rotate right", "Rotate left"}) {
    Pick("", entry);
    EXPECT_EQ(prompts->shown().size(), 1u) << entry;
  }
  EXPECT_EQ(Files(), QStringList({"other.jpg", "photo.jpg"}));
  EXPECT_EQ(Listed(), QStringList({"other.jpg", "photo(0).jpg", "photo.jpg"}));  // not reloaded

  // None of them touched the album.
  EXPECT_EQ(album::Album().oDOM.toBytes(), albumXml);
  EXPECT_TRUE(album::Album().AlbumSaved);
}

// Through the shown window: a right press on a thumbnail selects it before its menu
// opens; one on the list's empty space opens no menu, so that no command can reach the
// picture selected before.
TEST_F(ThumbMenuTest, ARightPressSelectsItsThumbnailAndEmptySpaceOffersNoMenu) {
  WriteJpeg("photo.jpg", testenv::Marked(40, 30));
  WriteJpeg("other.jpg", testenv::Marked(30, 40));
  frmBrenvix& w = Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const auto press = [&](QPoint at) {
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(&w, at));
  };
  list->Select(IndexOf("other.jpg"));
  prompts->AnswerPopup("Copy picture");
  press(list->CellRect(IndexOf("photo.jpg")).center());
  ASSERT_EQ(prompts->Shown("Popup").size(), 1u);
  EXPECT_EQ(Files(), QStringList({"other.jpg", "photo(0).jpg", "photo.jpg"}));  // the one pressed
  QFile::remove(dir + "/photo(0).jpg");

  list->Select(IndexOf("other.jpg"));
  prompts->ClearShown();
  const QRect last = list->CellRect(list->Count());
  const QPoint empty(list->viewport()->width() - 3, list->viewport()->height() - 3);
  ASSERT_EQ(list->IndexAt(empty), 0);
  ASSERT_FALSE(last.contains(empty));
  press(empty);
  EXPECT_TRUE(prompts->shown().empty());
  EXPECT_EQ(Files(), QStringList({"other.jpg", "photo.jpg"}));
}

TEST_F(ThumbMenuTest, AFailedCopyLeavesNoFileAndNoReload) {
  WriteJpeg("photo.jpg", testenv::Marked(40, 30));
  Show();
  vb::SetFileFaultHook([](const char* step) { return std::strcmp(step, "write") == 0 ? ENOSPC : 0; });
  Pick("photo.jpg", "Copy picture");
  vb::SetFileFaultHook(nullptr);
  EXPECT_EQ(Messages(),
            QStringList({"Error copying file '" + dir + "/photo.jpg' to '" + dir + "/photo(0).jpg'."}));
  EXPECT_EQ(Files(), QStringList({"photo.jpg"}));
  EXPECT_EQ(Listed(), Files());  // the list was reloaded
}

// The boxes of the failed commands are in the program's language, their paths where
// the language puts them.
TEST_F(ThumbMenuTest, FailedCommandsAreToldInTheProgramsLanguage) {
  struct Case {
    const char* lang;
    const char* copy;    // the menu's "Copy picture"
    const char* turn;    // the menu's "Rotate right"
    QString notCopied;   // %1 = the folder
    QString unreadable;  // the same
  };
  const Case cases[] = {
      {"nl", "Foto kopiëren", "Rechtsom draaien",
       "Fout bij het kopiëren van bestand '%1/photo.jpg' naar '%1/photo(0).jpg'.",
       "Fout bij het laden van afbeeldingsbestand '%1/broken.jpg'."},
      {"fr", "Copier la photo", "Pivoter vers la droite",
       "Erreur lors de la copie du fichier «\u00A0%1/photo.jpg\u00A0» vers «\u00A0%1/photo(0).jpg\u00A0».",
       "Erreur lors du chargement du fichier image «\u00A0%1/broken.jpg\u00A0»."},
  };
  WriteJpeg("photo.jpg", testenv::Marked(40, 30));
  testenv::WriteFile(dir + "/broken.jpg", QByteArray("\xFF\xD8\xFF garbage", 12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    vb::ClearIniCache();
    Show();
    vb::SetFileFaultHook([](const char* step) { return std::strcmp(step, "write") == 0 ? ENOSPC : 0; });
    Pick("photo.jpg", QString::fromUtf8(c.copy));
    vb::SetFileFaultHook(nullptr);
    EXPECT_EQ(Messages(), QStringList({c.notCopied.arg(dir)}));
    Pick("broken.jpg", QString::fromUtf8(c.turn));
    EXPECT_EQ(Messages(), QStringList({c.unreadable.arg(dir)}));
    shell::DestroyMainWindow();
    shell::UnloadAbout();
  }
}

// A picture shown turned by its EXIF tag: the turn starts from what the viewer
// shows, and the new file carries no tag that would turn it once more.
TEST_F(ThumbMenuTest, QuarterTurnsStartUprightAndDropTheOrientationTag) {
  // Stored 60 x 30 with the mark top-left; tag 6 shows it 30 x 60 with the mark top-right.
  const QByteArray tagged =
      testenv::WithOrientation(imaging::EncodeJpeg(testenv::Marked(60, 30), 95), 6, true);
  testenv::WriteFile(dir + "/turned.jpg", tagged);
  QImage png = testenv::Marked(30, 20);
  ASSERT_TRUE(png.save(dir + "/drawing.png"));
  Show();

  Pick("turned.jpg", "Rotate right");  // clockwise: 60 x 30, the mark bottom-right
  QByteArray bytes = testenv::ReadFile(dir + "/turned.jpg");
  EXPECT_EQ(imaging::ExifOrientation(bytes), 1);
  QImage out = imaging::DecodeJpeg(bytes);
  ASSERT_EQ(out.size(), QSize(60, 30));
  EXPECT_TRUE(testenv::Reddish(out.pixel(55, 27)));
  EXPECT_FALSE(testenv::Reddish(out.pixel(3, 3)));
  EXPECT_EQ(Listed(), Files());  // the list was reloaded

  Pick("turned.jpg", "Rotate left");  // back to what the viewer showed first
  out = imaging::DecodeJpeg(testenv::ReadFile(dir + "/turned.jpg"));
  ASSERT_EQ(out.size(), QSize(30, 60));
  EXPECT_TRUE(testenv::Reddish(out.pixel(27, 3)));
  EXPECT_FALSE(testenv::Reddish(out.pixel(3, 3)));

  // Another kind of picture becomes JPEG data under its own name.
  Pick("drawing.png", "Rotate left");  // counter-clockwise: 20 x 30, the mark bottom-left
  bytes = testenv::ReadFile(dir + "/drawing.png");
  EXPECT_TRUE(imaging::IsJpeg(bytes));
  out = imaging::DecodeJpeg(bytes);
  ASSERT_EQ(out.size(), QSize(20, 30));
  EXPECT_TRUE(testenv::Reddish(out.pixel(2, 27)));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Listed(), Files());  // the list was reloaded
}

TEST_F(ThumbMenuTest, AFailedQuarterTurnLeavesTheFileAsItWas) {
  WriteJpeg("photo.jpg", testenv::Marked(40, 30));
  testenv::WriteFile(dir + "/broken.jpg", QByteArray("\xFF\xD8\xFF garbage", 12));
  Show();
  const QByteArray photo = testenv::ReadFile(dir + "/photo.jpg");
  const QByteArray broken = testenv::ReadFile(dir + "/broken.jpg");

  // A picture that cannot be read is never written.
  Pick("broken.jpg", "Rotate right");
  EXPECT_EQ(Messages(), QStringList({"Error loading image file '" + dir + "/broken.jpg'."}));
  EXPECT_EQ(testenv::ReadFile(dir + "/broken.jpg"), broken);

  // A write that fails keeps the old file whole, with no half file beside it.
  vb::SetFileFaultHook([](const char* step) { return std::strcmp(step, "write") == 0 ? ENOSPC : 0; });
  Pick("photo.jpg", "Rotate left");
  vb::SetFileFaultHook(nullptr);
  EXPECT_EQ(Messages(), QStringList({"Error saving JPEG file '" + dir + "/photo.jpg'."}));
  EXPECT_EQ(testenv::ReadFile(dir + "/photo.jpg"), photo);
  EXPECT_EQ(Files(), QStringList({"broken.jpg", "photo.jpg"}));
  // The list is reloaded and the window left not busy in every case.
  EXPECT_EQ(Listed(), Files());  // the list was reloaded
  EXPECT_FALSE(MainWindow().IsBusy());
}
