/*
 * Tests the language-file lookup and the two-stage text table built from it. GetFromINI matches
 * names in any letter case and gives empty answers for empty names or a missing file. Stage one
 * fills the partner, mail and about texts, and stage two fills the menus, joined captions and the
 * month and day tables. The partner code changes or empties texts, and the key list must cover
 * every table entry without repeats. Each test copies the fixture into the program folder and
 * clears both the file cache and the table first, so no test sees an earlier test's texts.
 */
#include <QFile>

#include <gtest/gtest.h>

#include <set>

#include "app/qt_translations.h"
#include "app/text_keys.h"
#include "app/text_table.h"
#include "app/text_table_entries.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

namespace {

// Installs the fixture language file, optionally with another partner code.
void InstallLanguageFile(const QByteArray& partner = "Uk") {
  // The fixture's partner line is rewritten, so a call with "nl" or "" makes the partner lookup
  // use a section named by that code.
  QByteArray text = testenv::ReadFile(testenv::Fixture("app/Text.ini"));
  text.replace("sPartner=Uk", "sPartner=" + partner);
  testenv::WriteFile(vb::ProgramFile("Text.ini"), text);
  // Both caches are cleared after writing; otherwise lookups could still answer from the file or
  // table read before.
  vb::ClearIniCache();
  ResetTextTable();
}

}  // namespace

TEST(GetFromINI, LookupAndShortcuts) {
  InstallLanguageFile();
  EXPECT_EQ(GetFromINI("modGlobal", "sPage"), "Page");
  EXPECT_EQ(GetFromINI("MODGLOBAL", "spage"), "Page");
  EXPECT_EQ(GetFromINI("modGlobal", "sThickness"), "Thickness");
  EXPECT_EQ(GetFromINI("uk", "sSite"), "http://site.test/");
  // A long value comes back whole, here 510 characters.
  EXPECT_EQ(GetFromINI("frmBrenvix", "DelFigure1"), QString(505, 'L') + "ABCDE");
  EXPECT_EQ(GetFromINI("modGlobal", "sMissing"), "");
  // Empty section or key gives "" without looking at the file: a key with an empty
  // section name exists in no file, so check with a file that has one.
  testenv::WriteFile(vb::ProgramFile("Text.ini"), "[]\nsPage=empty section\n[modGlobal]\n=empty key\n");
  vb::ClearIniCache();
  EXPECT_EQ(GetFromINI("", "sPage"), "");
  EXPECT_EQ(GetFromINI("modGlobal", ""), "");
  // Once the file is gone the same lookup gives "", so a missing language file reads as empty
  // texts.
  QFile::remove(vb::ProgramFile("Text.ini"));
  EXPECT_EQ(GetFromINI("modGlobal", "sPage"), "");
}

TEST(TextTable, StagesFillTheTableWithJoinedTexts) {
  vb::ScopedScriptedPrompts prompts;
  InstallLanguageFile();
  // T refers to the shared table, so each check below sees the effect of the loads run so far.
  const TextTable& T = Texts();

  // Stage one also sets the default box title to the application name, as checked next.
  LoadTextTableStage1();
  EXPECT_EQ(T.LanguageCode, "nl");
  EXPECT_EQ(T.PartnerCode, "Uk");
  EXPECT_EQ(T.AppName, "Album Maker");
  EXPECT_EQ(T.AppMail, "help@maker.test");
  EXPECT_EQ(vb::DefaultTitle(), "Album Maker");
  EXPECT_EQ(T.clsColorPicker_ToolTip, "Pick a colour");
  EXPECT_EQ(T.clsColorPicker_Extra, "");
  EXPECT_EQ(T.frmAbout_Me_Caption1, "Welcome to Album Maker - the album program");
  EXPECT_EQ(T.frmAbout_Me_Caption2, "About Album Maker");
  EXPECT_EQ(T.frmAbout_lblVersion_Caption, "Version 2.9a");
  // "Uk" counts as the UK partner: every exact spelling of the maker's address is
  // replaced, another letter case is not.
  EXPECT_EQ(T.frmAbout_lblInfo_Caption,
            "About line one\r\nMail us at help@maker.test.\r\nPost: 4 Mill Lane, Bristol BS1 6AA "
            "(or FOTOSTRAAT 12, 5611 AB EINDHOVEN); 4 Mill Lane, Bristol BS1 6AA");
  // The second stage has not run yet.
  EXPECT_EQ(T.modGlobal_sPage, "");
  EXPECT_EQ(T.frmBrenvix_mnuSave_Caption, "");
  // These stay empty until stage two, so code reading them must run after LoadTextTableStage2.
  EXPECT_EQ(T.MonthTable[1][1], "");

  LoadTextTableStage2();
  EXPECT_EQ(T.AlbumsDirName, "My Albums");
  EXPECT_EQ(T.OrderCDDir, "Order CD Album Maker");
  EXPECT_EQ(T.DefaultBackground, "White");
  EXPECT_EQ(T.modGlobal_sPage, "Page");
  EXPECT_EQ(T.frmBrenvix_mnuSave_Caption, "&Save");
  EXPECT_EQ(T.frmBrenvix_TabStrip1_Tab1, "Overview");
  EXPECT_EQ(T.frmNew2A_optNewFormat5_Caption, "Square LUX");

  // Each entry holds a reference to a table field and its expected text as UTF-8. The loop decodes
  // that text, so the pound sign compares equal.
  struct Joined {
    const QString& value;
    const char* expected;
  };
  // These captions are built from several keys. Menu captions gain a tab and a key name, and the
  // application name and order CD folder name are placed inside longer texts.
  const Joined joined[] = {
      {T.frmBrenvix_mnuExit_Caption, "&Exit\tAlt+F4"},
      {T.frmBrenvix_mnuFirst_Caption, "&First page\tHome"},
      {T.frmBrenvix_mnuPrevious_Caption, "\tPgUp"},
      {T.frmBrenvix_mnuNext_Caption, "\tPgDn"},
      {T.frmBrenvix_mnuLast_Caption, "\tEnd"},
      {T.frmBrenvix_mnuSite_Caption, "Album Maker on the web"},
      {T.frmBrenvix_mnuAbout_Caption, "&About Album Maker"},
      {T.frmOrderCD_lblInfo_Caption,
       "One Two a 'Order CD Album Maker' Two b Three Send to 4 Mill Lane, Bristol BS1 6AA. Five"},
      {T.frmOrderInternet_lblInfo_Caption, "I1  I3 I4"},
      {T.frmSample_lblInfo_Caption1, "A B only \u00a33.99, yes \u00a33.99, not 5 Euro D"},
      {T.frmSample_lblInfo_Caption2, "E   H"},
      {T.frmWizard_Me_Caption, "Album Maker - Start"},
      {T.frmWizard_lblInfo_Caption, "Info 1 Info 2"},
  };
  for (const Joined& j : joined) EXPECT_EQ(j.value, QString::fromUtf8(j.expected));

  // Months and days: plain-digit keys, row 0, column 0 and element 0 stay empty.
  const char* english[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
  // Row 1 holds the English months, indexed from 1. Row 2 holds the language's own names only as
  // far as the file gives them, so November is empty.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(T.MonthTable[1][m], english[m - 1]);
  EXPECT_EQ(T.MonthTable[2][1], "januari");
  EXPECT_EQ(T.MonthTable[2][10], "oktober");
  EXPECT_EQ(T.MonthTable[2][11], "");
  for (int m = 0; m <= 12; ++m) EXPECT_EQ(T.MonthTable[0][m], "");
  for (int r = 0; r <= 2; ++r) EXPECT_EQ(T.MonthTable[r][0], "");
  EXPECT_EQ(T.DayNames[1], "ma");
  EXPECT_EQ(T.DayNames[7], "zo");
  EXPECT_EQ(T.DayNames[0], "");
}

TEST(TextTable, MenuKeyNamesAreTheSameWhateverTheInterfaceLanguage) {
  // Qt's translations name the keys in French ("D\u00e9but", "Page pr\u00e9c"); the menu's
  // shortcut column does not take those names.
  vb::ScopedScriptedPrompts prompts;
  // For each language, Qt's translations are installed before both stages reload, so the checks
  // cover a table built under that language.
  for (const char* language : {"fr", "nl", "en"}) {
    SCOPED_TRACE(language);
    InstallLanguageFile();
    InstallQtTranslations(language);
    LoadTextTableStage1();
    LoadTextTableStage2();
    const TextTable& T = Texts();
    EXPECT_EQ(T.frmBrenvix_mnuExit_Caption, "&Exit\tAlt+F4");
    EXPECT_EQ(T.frmBrenvix_mnuFirst_Caption, "&First page\tHome");
    EXPECT_EQ(T.frmBrenvix_mnuPrevious_Caption, "\tPgUp");
    EXPECT_EQ(T.frmBrenvix_mnuNext_Caption, "\tPgDn");
    EXPECT_EQ(T.frmBrenvix_mnuLast_Caption, "\tEnd");
  }
  // Qt's translations and the table are reset, so later tests run with neither.
  InstallQtTranslations({});
  ResetTextTable();
}

TEST(TextTable, OtherPartnersKeepTheTextsAndAnEmptyPartnerReadsNothing) {
  // With partner "nl" no section exists, so AppName is empty and every text that includes it loses
  // it. "Order CD " keeps its trailing space, and the about info starts with a bare line break.
  InstallLanguageFile("nl");
  LoadTextTableStage1();
  LoadTextTableStage2();
  const TextTable& T = Texts();
  // Only the UK partner rewrites the address and price, so here they keep the file's own spelling.
  EXPECT_TRUE(T.frmAbout_lblInfo_Caption.endsWith("Fotostraat 12, 5611 AB Eindhoven"));
  EXPECT_TRUE(T.frmSample_lblInfo_Caption1.contains("only 5 euro"));
  // The partner's section is named by the code; "nl" has none.
  EXPECT_EQ(T.AppName, "");
  EXPECT_EQ(T.OrderCDDir, "Order CD ");
  EXPECT_EQ(T.frmAbout_lblInfo_Caption.left(2), "\r\n");

  InstallLanguageFile("");
  LoadTextTableStage1();
  EXPECT_EQ(Texts().PartnerCode, "");
  EXPECT_EQ(Texts().AppName, "");
  EXPECT_EQ(Texts().frmAbout_Me_Caption2, "About ");
}

TEST(TextKeys, ListCoversTableAndUseKeysWithoutRepeats) {
  std::set<std::pair<QString, QString>> seen;
  bool hasPartnerWebService = false;
  // Names are lowercased before insertion because lookups ignore letter case, so a pair differing
  // only in case counts as a repeat.
  for (const TextKey& k : AllLanguageKeys()) {
    EXPECT_TRUE(seen.insert({k.section.toLower(), k.key.toLower()}).second)
        << "repeated " << k.section.toStdString() << "/" << k.key.toStdString();
    if (k.partnerSection && k.key == kKeyWebService) hasPartnerWebService = true;
  }
  EXPECT_TRUE(hasPartnerWebService);
  // Every key the text table loads is in the list, as a key kept in the table.
  std::set<std::pair<QString, QString>> kept;
  // Keys marked readAtUse are read when needed rather than kept in the table, so they cannot cover
  // a table entry.
  for (const TextKey& k : AllLanguageKeys())
    if (!k.readAtUse) kept.insert({k.section.toLower(), k.key.toLower()});
  for (const auto* stage : {&Stage1Entries(), &Stage2Entries()})
    for (const TextEntry& e : *stage)
      EXPECT_TRUE(kept.count({QString(e.section).toLower(), QString(e.key).toLower()}))
          << e.section << "/" << e.key;
  // Spot checks for an indexed caption, a numeric month key, dotted key names, a key with an empty
  // section and the partner key.
  for (auto [section, key] :
       std::vector<std::pair<const char*, const char*>>{{"frmNew2A", "optNewFormat(5).Caption"},
                                                        {"arrMonth", "12"},
                                                        {"frmBrenvix", "oDOM.parseError.Line"},
                                                        {"frmBrenvix", "ChangetxtBottom"},
                                                        {"modGlobal", "sURLDLStyles"},
                                                        {"", "sMyAlbumsDir"},
                                                        {"Partner", "sPartner"}})
    EXPECT_TRUE(seen.count({QString(section).toLower(), QString(key).toLower()})) << section << "/" << key;
}
