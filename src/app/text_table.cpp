/*
 * Holds the single text table and reads it from Text.ini in the program folder. GetFromINI reads
 * one value, FillIn fills its numbered placeholders, and the two load stages fill the table's
 * members. Stage 1 must run first, because it reads the language code, the partner code and the
 * application name that later reads and joined texts use. Stage 2 then reads the remaining plain
 * keys and builds joined texts from them, each read running as a numbered step of a vb::Trap.
 */
#include "app/text_table.h"

#include <QRegularExpression>

#include "app/text_table_entries.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompt_title.h"
#include "platform/vb_error.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

QString Ini(const char* section, const char* key) {
  return GetFromINI(QString::fromLatin1(section), QString::fromLatin1(key));
}

}  // namespace

TextTable& Texts() {
  static TextTable t;
  return t;
}

void ResetTextTable() {
  // Assigning a default-constructed table empties every member, including the month and day
  // arrays.
  Texts() = TextTable();
}

QString LanguageFilePath() {
  QString dir = vb::AppPath();
  // Joins with exactly one "/", whether or not the program path ends in one.
  return dir.endsWith('/') ? dir + "Text.ini" : dir + "/Text.ini";
}

QString GetFromINI(const QString& section, const QString& key) {
  if (section.isEmpty() || key.isEmpty()) return {};
  QString value;
  vb::Trap t("modGlobal:GetFromINI");
  // The read runs as step 3 of a vb::Trap named for the procedure; value starts empty.
  t(3, [&] { value = vb::ReadIniValue(LanguageFilePath(), section, key); });
  return value;
}

QString FillIn(const QString& text, const QStringList& values) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // n is the digit after the current character, or -1 at the end of the text or for a non-digit,
    // so only %1 to %9 can match.
    const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
    // For example, "%1 of %2" with {"3","5"} gives "3 of 5". "%3" with two values stays as
    // written, and so does "100%". "%12" gives the first value followed by "2".
    if (text[i] == QLatin1Char('%') && n >= 1 && n <= values.size()) {
      out += values[n - 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

QString GetFromINI(const QString& section, const QString& key, const QStringList& values) {
  return FillIn(GetFromINI(section, key), values);
}

// A language file without the pattern writes the pair as English does.
QString Labelled(const QString& label, const QString& value) {
  const QString pattern = GetFromINI(QStringLiteral("modGlobal"), QStringLiteral("sLabelled"));
  return FillIn(pattern.isEmpty() ? QStringLiteral("%1: %2") : pattern, {label, value});
}

bool IsUkPartner() {
  return Texts().PartnerCode.toLower() == "uk";
}

QString PartnerSetting(const QString& key) {
  // With an empty partner code, GetFromINI returns "" before reading the file.
  return GetFromINI(Texts().PartnerCode, key);
}

void LoadTextTableStage1() {
  TextTable& T = Texts();
  vb::Trap t("frmAbout:Form_Load");
  t(1, [&] { T.LanguageCode = Ini("Language", "sLanguage"); });
  // The partner code must be read before AppName and AppMail, because those live in the partner's
  // own section.
  t(2, [&] { T.PartnerCode = Ini("Partner", "sPartner"); });
  t(3, [&] {
    T.AppName = GetFromINI(T.PartnerCode, "sAppName");
    T.AppMail = GetFromINI(T.PartnerCode, "sAppMail");
    vb::SetDefaultTitle(T.AppName);
    vb::SetUserDataName(T.AppName);  // the user's data folder, beside the settings of that name
  });
  // Each plain stage-1 key is read in its own step-4 call into the member its entry points at.
  for (const TextEntry& e : Stage1Entries()) t(4, [&] { T.*e.member = Ini(e.section, e.key); });
  // The joined about texts come after the plain keys and after AppName and AppMail, which they
  // include.
  t(5, [&] {
    T.frmAbout_Me_Caption1 =
        Ini("frmAbout", "Me.Caption1a") + " " + T.AppName + " - " + Ini("frmAbout", "Me.Caption1b");
    T.frmAbout_Me_Caption2 = Ini("frmAbout", "Me.Caption2") + " " + T.AppName;
    QString info3 = Ini("frmAbout", "lblInfo.Caption3");
    // In the UK edition, the maker's address in this text is swapped for the UK partner's.
    if (IsUkPartner()) info3.replace(kMakerAddress, kUkPartnerAddress);
    T.frmAbout_lblInfo_Caption = GetFromINI(T.PartnerCode, "frmAbout.lblInfo.Caption1") + kCrLf +
                                 Ini("frmAbout", "lblInfo.Caption2") + " " + T.AppMail + "." + kCrLf + info3;
    T.frmAbout_lblVersion_Caption = Ini("frmAbout", "lblVersion.Caption") + " " + kProgramVersion;
  });
}

void LoadTextTableStage2() {
  TextTable& T = Texts();
  vb::Trap t("frmAbout:Form_Load");
  // Derived values first: several joined texts need them.
  t(10, [&] { T.AlbumsDirName = GetFromINI(T.PartnerCode, "sMyAlbumsDir"); });
  // OrderCDDir is the language's folder word plus AppName, and step 18 quotes it.
  t(11, [&] { T.OrderCDDir = Ini("modGlobal", "sOrderCDDir") + " " + T.AppName; });
  t(12, [&] { T.DefaultBackground = "White"; });
  t(13, [&] {
    static const char* const english[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // Row 1 holds the English month names, the same in every language; index 0 stays empty.
    for (int m = 1; m <= 12; ++m) T.MonthTable[1][m] = QString::fromLatin1(english[m - 1]);
  });
  t(14, [&] {
    // Row 2 holds the interface month names from section "arrMonth", keys "1" to "12".
    for (int m = 1; m <= 12; ++m) T.MonthTable[2][m] = GetFromINI("arrMonth", QString::number(m));
  });
  t(15, [&] {
    // The day names come from section "arrDay", keys "1" to "7".
    for (int d = 1; d <= 7; ++d) T.DayNames[d] = GetFromINI("arrDay", QString::number(d));
  });

  // Stage 2's plain keys are read one per step, in the order the definition list gives.
  for (const TextEntry& e : Stage2Entries()) t(16, [&] { T.*e.member = Ini(e.section, e.key); });

  // Joined texts.
  t(17, [&] {
    const char* b = "frmBrenvix";
    T.frmBrenvix_mnuExit_Caption = Ini(b, "mnuExit.Caption") + kTab + "Alt+F4";
    // The shortcut column names the keys by these names in every language.
    T.frmBrenvix_mnuFirst_Caption = Ini(b, "mnuFirst.Caption") + kTab + "Home";
    T.frmBrenvix_mnuPrevious_Caption = Ini(b, "mnuPrevious.Caption") + kTab + "PgUp";
    T.frmBrenvix_mnuNext_Caption = Ini(b, "mnuNext.Caption") + kTab + "PgDn";
    T.frmBrenvix_mnuLast_Caption = Ini(b, "mnuLast.Caption") + kTab + "End";
    T.frmBrenvix_mnuSite_Caption = T.AppName + " " + Ini(b, "mnuSite.Caption");
    T.frmBrenvix_mnuAbout_Caption = Ini(b, "mnuAbout.Caption") + " " + T.AppName;
  });
  t(18, [&] {
    const char* s = "frmOrderCD";
    QString info4 = Ini(s, "lblInfo.Caption4");
    if (IsUkPartner()) info4.replace(kMakerAddress, kUkPartnerAddress);
    T.frmOrderCD_lblInfo_Caption = Ini(s, "lblInfo.Caption1") + " " + Ini(s, "lblInfo.Caption2a") + " '" +
                                   T.OrderCDDir + "' " + Ini(s, "lblInfo.Caption2b") + " " +
                                   Ini(s, "lblInfo.Caption3") + " " + info4 + " " +
                                   Ini(s, "lblInfo.Caption5");
  });
  t(19, [&] {
    const char* s = "frmOrderInternet";
    T.frmOrderInternet_lblInfo_Caption = Ini(s, "lblInfo.Caption1") + " " + Ini(s, "lblInfo.Caption2") + " " +
                                         Ini(s, "lblInfo.Caption3") + " " + Ini(s, "lblInfo.Caption4");
  });
  t(20, [&] {
    const char* s = "frmSample";
    QString c1c = Ini(s, "lblInfo.Caption1c");
    // The price in the singular or, as French and English write it, the plural.
    static const QRegularExpression euro(QStringLiteral("5 euros?\\b"));
    // In the UK edition, "5 euro" or "5 euros" ending at a word boundary becomes the UK price.
    if (IsUkPartner()) c1c.replace(euro, QString::fromUtf8("\u00a33.99"));
    T.frmSample_lblInfo_Caption1 = Ini(s, "lblInfo.Caption1a") + " " + Ini(s, "lblInfo.Caption1b") + " " +
                                   c1c + " " + Ini(s, "lblInfo.Caption1d");
    T.frmSample_lblInfo_Caption2 = Ini(s, "lblInfo.Caption2a") + " " + Ini(s, "lblInfo.Caption2b") + " " +
                                   Ini(s, "lblInfo.Caption2c") + " " + Ini(s, "lblInfo.Caption2d");
  });
  t(21, [&] {
    T.frmWizard_Me_Caption = T.AppName + " - " + Ini("frmWizard", "Me.Caption");
    T.frmWizard_lblInfo_Caption =
        Ini("frmWizard", "lblInfo.Caption1") + " " + Ini("frmWizard", "lblInfo.Caption2");
  });
}
