/*
 * Tests how startup settings are read from the store into typed fields. Missing values give the
 * defaults, malformed ones give fixed fallbacks, and ratios are written in one decimal form under
 * any locale. Also covers the rules for the tree's start folder and for the sample offer flag.
 * Each test builds its own context with a distinct application name, so the values stored by one
 * case never reach another.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "app/settings_table.h"
#include "common/test_env.h"
#include "platform/settings_store.h"

using namespace settings;

namespace {
// The empty-store test shows how these are used: "My Albums" becomes the albums folder name, the
// documents path becomes the default last folder, and "File name" becomes the default thumbnail
// sort.
SettingsContext Ctx(const QString& app) {
  return {app, "My Albums", testenv::Home() + "/Documents", "File name"};
}
}  // namespace

TEST(SettingsTable, EmptyStoreGivesTheDefaults) {
  const auto ctx = Ctx("EmptyApp");
  const StartupSettings s = ReadStartupSettings(ctx, "quend");
  // The default albums folder is the documents folder joined with the albums folder name, with a
  // trailing separator added.
  EXPECT_EQ(s.AlbumsDir, testenv::Home() + "/Documents/My Albums/");
  EXPECT_FALSE(s.GridOn);
  EXPECT_TRUE(s.ShowThumbnails);
  EXPECT_TRUE(s.ShowStyles);
  EXPECT_EQ(s.PrintDPI, 200);
  EXPECT_EQ(s.JPEGQuality, 75);
  EXPECT_EQ(s.GridSizePx, 10);
  EXPECT_EQ(s.ThumbSort, "File name");
  EXPECT_EQ(s.LastMap, testenv::Home() + "/Documents");
  EXPECT_EQ(s.FirstDialogFlag, "0");
  EXPECT_NEAR(ReadRatio(ctx, "WidthRatio"), 1.0 / 3.0, 1e-6);
  EXPECT_EQ(ReadText(ctx, "Font"), "Times New Roman");
  EXPECT_EQ(ReadText(ctx, "FontSize"), "12pt");
  EXPECT_EQ(ReadText(ctx, "FontColor"), "16711680");
  EXPECT_EQ(ReadText(ctx, "FontAlign"), "C");
}

TEST(SettingsTable, StoredValuesAndTheirForms) {
  struct Case {
    const char* name;
    const char* stored;
    int dpi;  // expected PrintDPI, or -1 when the case is about another value
  } dpiCases[] = {{"DPI", "250", 300}, {"DPI", "300", 300}, {"DPI", "200", 200},
                  {"DPI", "600", 600}, {"DPI", "abc", 200}, {"DPI", "99999", 200}};
  // A fresh application name per case keeps each stored DPI apart. Here "250" is raised to 300,
  // while "abc" and "99999" fall back to the default 200.
  int n = 0;
  for (const auto& c : dpiCases) {
    const auto ctx = Ctx(QString("DpiApp%1").arg(n++));
    Store(ctx, c.name, c.stored);
    EXPECT_EQ(ReadStartupSettings(ctx, "x").PrintDPI, c.dpi) << c.stored;
  }

  const auto ctx = Ctx("FormsApp");
  Store(ctx, "Snap2Grid", "True");
  Store(ctx, "Thumbnails", "False");
  Store(ctx, "Styles", "maybe");   // not a truth value: the default
  Store(ctx, "", "/data/albums");  // a folder without its trailing separator
  Store(ctx, "VB", "1");
  Store(ctx, "KAL", "True");
  // StoreBool writes true as "True", the same text stored above, as the raw read at the end
  // confirms.
  StoreBool(ctx, "Snap2Grid", true);
  const StartupSettings s = ReadStartupSettings(ctx, "other");
  EXPECT_TRUE(s.GridOn);
  EXPECT_FALSE(s.ShowThumbnails);
  EXPECT_TRUE(s.ShowStyles);
  EXPECT_EQ(s.AlbumsDir, "/data/albums/");
  EXPECT_EQ(s.FirstDialogFlag, "1");
  // The second argument picks the key that feeds FirstDialogFlag: with "quend" it comes from KAL
  // ("True"), with "other" from VB ("1").
  EXPECT_EQ(ReadStartupSettings(ctx, "quend").FirstDialogFlag, "True");
  EXPECT_EQ(vb::GetSetting("FormsApp", "Settings", "My Albums", ""), "/data/albums");
  EXPECT_EQ(vb::GetSetting("FormsApp", "Settings", "Snap2Grid", ""), "True");
}

TEST(SettingsTable, RatiosAreStoredInOneFormWhateverTheLocale) {
  // The current default locale is kept and restored at the end, so later tests do not run under
  // Dutch.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  const auto ctx = Ctx("RatioApp");
  Store(ctx, "WidthRatio", RatioText(0.5));
  EXPECT_EQ(vb::GetSetting("RatioApp", "Settings", "WidthRatio", ""), "0.5");
  Store(ctx, "HeightRatio", RatioText(1.0 / 3.0));
  EXPECT_EQ(vb::GetSetting("RatioApp", "Settings", "HeightRatio", ""), "0.3333333");
  // Read back under another locale, and an old store's comma form is still understood.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_DOUBLE_EQ(ReadRatio(ctx, "WidthRatio"), 0.5);
  vb::SaveSetting("RatioApp", "Settings", "WidthRatio", "0,25");
  EXPECT_DOUBLE_EQ(ReadRatio(ctx, "WidthRatio"), 0.25);
  // A text that is not a ratio makes ReadRatio fall back to the one-third default seen in the
  // empty-store test.
  vb::SaveSetting("RatioApp", "Settings", "WidthRatio", "1,234.5");
  EXPECT_NEAR(ReadRatio(ctx, "WidthRatio"), 1.0 / 3.0, 1e-6);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  vb::SaveSetting("RatioApp", "Settings", "WidthRatio", "0,75");
  EXPECT_DOUBLE_EQ(ReadRatio(ctx, "WidthRatio"), 0.75);
  QLocale::setDefault(saved);
}

TEST(SettingsTable, TreeStartFolderAndFirstDialog) {
  const QString docs = "/home/u/Documents";
  struct Case {
    const char* lastMap;
    const char* start;
  } cases[] = {{"/photos/2006", "/photos/"},
               {"/photos/2006/", "/photos/2006/"},
               {"/home/u/Documents", "/home/u/Documents"},
               {"", ""},
               {"nofolder", "nofolder"}};
  // A last folder without a trailing separator is cut back to its parent, so "/photos/2006" gives
  // "/photos/". The other cases come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(TreeStartFolder(c.lastMap, docs), c.start) << c.lastMap;

  // Only the exact text "1" skips the sample offer; "01" and " 1" do not.
  for (const char* f : {"True", "01", "0", "", " 1"}) EXPECT_FALSE(SkipSampleOffer(f)) << f;
  EXPECT_TRUE(SkipSampleOffer("1"));
}
