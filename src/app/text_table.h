#pragma once
// The text table: the interface texts read once per run from the language file
// Text.ini in the program folder, and the identity values derived from it.
// A variable holding key K of section S is named S_K with "." replaced by "_"
// and parentheses removed (frmNew1_optNewType0_Caption). Filled in two stages by
// the about window's start-up; read-only afterwards.

#include <QString>
#include <QStringList>

// The program version sent to the web service, shown in the about box and written into albums.
inline const QString kProgramVersion = QStringLiteral("2.9a");
// The maker's postal address as the about and CD-order texts spell it, and the UK
// partner's address that replaces it in the "uk" edition.
inline const QString kMakerAddress = QStringLiteral("Fotostraat 12, 5611 AB Eindhoven");
inline const QString kUkPartnerAddress = QStringLiteral("4 Mill Lane, Bristol BS1 6AA");

struct TextTable {
  // Identity and state values.
  QString LanguageCode;
  QString PartnerCode;
  QString AppName;
  QString AppMail;
  QString AlbumsDirName;
  QString OrderCDDir;
  QString DefaultBackground;
  // MonthTable[1][m]: English month names (verso picture names); MonthTable[2][m]:
  // interface month names. Row 0 and column 0 stay empty.
  QString MonthTable[3][13];
  // DayNames[d], d = 1..7: weekday column headings; element 0 stays empty.
  QString DayNames[8];

  // The texts of the language file kept one to a member (text_keys.def).
#define LANGUAGE_TEXT(stage, section, key, member) QString member;
#define LANGUAGE_KEY(use, section, key)
#include "app/text_keys.def"

  // Texts joined from several keys and values at load time.
  QString frmAbout_Me_Caption1;
  QString frmAbout_Me_Caption2;
  QString frmAbout_lblInfo_Caption;
  QString frmAbout_lblVersion_Caption;
  QString frmBrenvix_mnuExit_Caption;
  QString frmBrenvix_mnuFirst_Caption;
  QString frmBrenvix_mnuPrevious_Caption;
  QString frmBrenvix_mnuNext_Caption;
  QString frmBrenvix_mnuLast_Caption;
  QString frmBrenvix_mnuSite_Caption;
  QString frmBrenvix_mnuAbout_Caption;
  QString frmOrderCD_lblInfo_Caption;
  QString frmOrderInternet_lblInfo_Caption;
  QString frmSample_lblInfo_Caption1;
  QString frmSample_lblInfo_Caption2;
  QString frmWizard_Me_Caption;
  QString frmWizard_lblInfo_Caption;
};

// The one text table of the program.
TextTable& Texts();

// Path of the language file: the program folder's Text.ini.
QString LanguageFilePath();

// One value of the language file; "" for a missing file, section or key, and ""
// at once when section or key is "". Values are cut to 510 characters.
QString GetFromINI(const QString& section, const QString& key);

// `text` with %1 .. %9 replaced by `values`, all at once: a value that holds "%1"
// stays as it is, and a placeholder without a value stays as written.
QString FillIn(const QString& text, const QStringList& values);
// The value of `key` in `section` with its placeholders filled in by `values`.
QString GetFromINI(const QString& section, const QString& key, const QStringList& values);

// A label of our own and what it labels ("Order number: A-77"), as the language file
// writes the pair: French sets a no-break space before the colon. The captions and boxes
// whose pieces are fixed (a percentage, a number and its unit) join them the same in
// every language, without this.
QString Labelled(const QString& label, const QString& value);

// First stage: language, partner, application name and mail, the colour picker's
// texts and the about window's texts. Sets the default box title to AppName.
void LoadTextTableStage1();
// Second stage: every other text and the derived values. Not run when an update is required.
void LoadTextTableStage2();
// Empties the whole table (as at program start).
void ResetTextTable();

// True for the UK partner edition (partner code "uk" in any letter case).
bool IsUkPartner();
// A value of the partner's own section ("" when there is no partner code).
QString PartnerSetting(const QString& key);
