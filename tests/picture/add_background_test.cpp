// New background pictures of the product: numbered names free in both library folders.
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "picture/add_background.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "wiring.h"

using namespace picture;

TEST(AddBackground, NumberedNames) {
  struct Case {
    std::set<QString> taken;
    const char* name;
  } cases[] = {
      {{}, "01.jpg"},
      {{"01.jpg", "02.jpg", "05.jpg"}, "03.jpg"},
      {{"White.jpg", "1.jpg", "001.jpg"}, "01.jpg"},  // other names neither block nor count
      {{"01.jpg", "02.jpg", "03.jpg", "04.jpg", "05.jpg", "06.jpg", "07.jpg", "08.jpg", "09.jpg"}, "010.jpg"},
  };
  for (const auto& c : cases) {
    const int n = FreeBackgroundNumber([&](const QString& name) { return c.taken.count(name) > 0; });
    EXPECT_EQ(BackgroundName(n), c.name);
  }
  EXPECT_EQ(BackgroundName(11), "011.jpg");
  EXPECT_EQ(FreeBackgroundNumber([](const QString&) { return true; }), 0);  // every number taken
}

TEST(AddBackground, PrintPixelsOfThePage) {
  EXPECT_EQ(PrintPixels(300, 30.1f, 21.4f), QSize(3555, 2527));
  EXPECT_EQ(PrintPixels(200, 10.0f, 5.0f), QSize(787, 393));
}

namespace {

struct AddBackgroundFiles : ::testing::Test {
  settings::RunSettings& run = settings::Run();
  QString bg, verso, userBg, userVerso;
  QStringList reported;

  void SetUp() override {
    ResetProgramState();
    run.PrintDPI = 200;  // the lowest print resolution the settings allow
    run.JPEGQuality = 80;
    album::ProductSpecs& p = album::Product();
    p.BGFolder = "Backgrounds/T1/";
    p.VersoFolder = "Versos/T1/";
    p.PrintWidthMM = 100;  // 393 x 196 pixels at 100 dpi
    p.PrintHeightMM = 50;
    bg = vb::ProgramFile("Backgrounds/T1/");
    verso = vb::ProgramFile("Versos/T1/");
    // New pictures go to the user's folders of the two libraries.
    userBg = testenv::Root() + "/data/album-studio/Backgrounds/T1/";
    userVerso = testenv::Root() + "/data/album-studio/Versos/T1/";
    QDir(bg).removeRecursively();
    QDir(verso).removeRecursively();
    for (const QString& f : {bg + "01.jpg", bg + "02.jpg", bg + "White.jpg", verso + "03.jpg"})
      testenv::WriteFile(f, "x");
    vb::SetErrorReporter([this](const vb::VbError& e, const QString& proc, int line) {
      reported << proc + QString(" %1 %2").arg(line).arg(e.number);
    });
  }
  void TearDown() override {
    vb::SetErrorReporter(nullptr);
    vb::SetFileFaultHook(nullptr);
    ResetProgramState();
  }
};

}  // namespace

TEST_F(AddBackgroundFiles, TheNumberIsFreeInBothFoldersAndTheFileGoesToThePagesFolder) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // An even page of a product with versos: the versos folder.
  EXPECT_EQ(AddBackground(picture, 2), userVerso + "04.jpg");
  const QImage stored = imaging::LoadPicture(userVerso + "04.jpg");
  EXPECT_EQ(stored.size(), QSize(787, 393));  // exactly the page, the shape not kept
  // An odd page: the backgrounds folder, with the next number.
  EXPECT_EQ(AddBackground(picture, 3), userBg + "05.jpg");
  // A product without versos counts its backgrounds folder only.
  album::Product().VersoFolder.clear();
  QFile::remove(userBg + "05.jpg");
  EXPECT_EQ(AddBackground(picture, 2), userBg + "03.jpg");
  EXPECT_TRUE(reported.isEmpty());
  run.PrintDPI = 1200;  // a settings file's resolution out of range is taken as 200
  EXPECT_EQ(imaging::LoadPicture(AddBackground(picture, 2)).size(), QSize(787, 393));
}

TEST_F(AddBackgroundFiles, AFailedWriteReportsAndSavesNothing) {
  testenv::UseSuppliedTexts();
  vb::ScopedScriptedPrompts prompts;
  Texts().AppName = "Album Studio";
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  vb::SetFileFaultHook([](const char* step) { return std::strcmp(step, "write") == 0 ? EACCES : 0; });
  EXPECT_EQ(AddBackground(picture, 3), "");
  vb::SetFileFaultHook(nullptr);
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts->Shown("MsgBox")[0].text, "Error saving JPEG file '" + userBg + "04.jpg'.");
  EXPECT_EQ(prompts->Shown("MsgBox")[0].style, vb::vbCritical);
  // The user's folder holds what the user added: nothing yet.
  EXPECT_EQ(QDir(userBg).entryList(QDir::Files | QDir::Hidden), QStringList());

  // No picture to store: reported, nothing written.
  EXPECT_EQ(AddBackground(QImage(), 3), "");
  EXPECT_EQ(reported, QStringList({"frmPictureProcessor:AddBackground 4 481"}));
  EXPECT_FALSE(QFile::exists(userBg + "04.jpg"));
}
