// Checks of the supplied language files: every key present and filled in each
// language and partner edition, the texts joined by the program reading well, and the
// texts the program compares or replaces matching what the program expects.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "app/text_keys.h"
#include "app/text_table.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace {

// Install and LanguageFile turn each code into data/lang/Text.<code>.ini, so "nl" reads
// Text.nl.ini.
const QStringList kLanguages = {"en", "nl", "fr"};
// Partner codes every file carries a section for: the default edition first.
const QStringList kPartners = {"studio", "uk", "product", "quend"};

// Reads the supplied file from the source data folder, not the installed copy; a missing file
// gives an empty array.
QByteArray LanguageFile(const QString& lang) {
  return testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini");
}

// Installs a language file as the program folder's Text.ini, optionally for another partner.
void Install(const QString& lang, const QString& partner = {}) {
  QByteArray text = LanguageFile(lang);
  // Only the exact text "sPartner=studio" is replaced, so a file that spells that line otherwise
  // keeps the default partner.
  if (!partner.isEmpty()) text.replace("sPartner=studio", "sPartner=" + partner.toUtf8());
  testenv::WriteFile(vb::ProgramFile("Text.ini"), text);
  // Both the ini cache and the text table are cleared, so the next GetFromINI and the next table
  // load read the file just written and not what an earlier language left.
  vb::ClearIniCache();
  ResetTextTable();
}

// The fixed list of characters a name may not hold, shown on a line of its own.
const QString kForbidden = QStringLiteral("\\ / : * ? \" < > |");

// A text made of language-file keys ("@section/key", "@*/key" for the partner's
// section), sample values ("$name") and fixed pieces, as the program joins it.
using Recipe = QStringList;

// The joined text of one recipe and the sample values that touch a file text without a blank.
struct Joined {
  QString text;
  QStringList glued;  // sample values that touch a word of a neighbouring text without a blank
};

// Works in two passes. First each recipe piece becomes a Piece, marked as read from the file, as a
// sample value, or neither. Then the texts are concatenated and each value's neighbours are
// checked. With Max=16, {"@frmBrenvix/MaxPic1", "$Max", "@frmBrenvix/MaxPic2"} lists "16" in glued
// when MaxPic1 ends in a letter or digit, or MaxPic2 starts with one.
Joined Join(const Recipe& recipe, const QString& partner, const QMap<QString, QString>& samples) {
  struct Piece {
    QString text;
    bool fromFile;
    bool value;
  };
  std::vector<Piece> pieces;
  for (const QString& piece : recipe) {
    if (piece.startsWith('@')) {
      const QString ref = piece.mid(1);
      const int slash = ref.indexOf('/');
      QString section = ref.left(slash);
      if (section == "*") section = partner;
      pieces.push_back({GetFromINI(section, ref.mid(slash + 1)), true, false});
    } else if (piece.startsWith('$')) {
      // An unknown sample name falls back to the piece itself, so "$X" with no sample stays "$X"
      // in the text and still counts as a value.
      pieces.push_back({samples.value(piece.mid(1), piece), false, true});
    } else {
      pieces.push_back({piece, false, false});
    }
  }
  Joined out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    out.text += pieces[i].text;
    // Fixed pieces and file texts are joined unchecked; only values are looked at for a missing
    // blank.
    if (!pieces[i].value) continue;
    // A value run straight into a word of the language file lacks its blank.
    const bool before = i > 0 && pieces[i - 1].fromFile && !pieces[i - 1].text.isEmpty() &&
                        pieces[i - 1].text.back().isLetterOrNumber();
    const bool after = i + 1 < pieces.size() && pieces[i + 1].fromFile && !pieces[i + 1].text.isEmpty() &&
                       pieces[i + 1].text.front().isLetterOrNumber();
    // A value glued on both sides is listed once.
    if (before || after) out.glued << pieces[i].text;
  }
  return out;
}

// The texts the program joins from several keys, with the joining pieces they get.
const std::vector<Recipe>& Recipes() {
  // Built once on the first call; JoinedTextsReadWell joins every recipe for each language and
  // each partner.
  static const std::vector<Recipe> r = {
      {"@frmAbout/Me.Caption1a", " ", "$AppName", " - ", "@frmAbout/Me.Caption1b"},
      {"@frmAbout/Me.Caption2", " ", "$AppName"},
      {"@*/frmAbout.lblInfo.Caption1", "\r\n", "@frmAbout/lblInfo.Caption2", " ", "$AppMail", ".", "\r\n",
       "@frmAbout/lblInfo.Caption3"},
      {"@frmAbout/lblVersion.Caption", " ", "2.9a"},
      {"$AppName", " ", "@frmBrenvix/mnuSite.Caption"},
      {"@frmBrenvix/mnuAbout.Caption", " ", "$AppName"},
      {"@frmOrderCD/lblInfo.Caption1", " ", "@frmOrderCD/lblInfo.Caption2a", " '", "@modGlobal/sOrderCDDir",
       " ", "$AppName", "' ", "@frmOrderCD/lblInfo.Caption2b", " ", "@frmOrderCD/lblInfo.Caption3", " ",
       "@frmOrderCD/lblInfo.Caption4", " ", "@frmOrderCD/lblInfo.Caption5"},
      {"@frmOrderInternet/lblInfo.Caption1", " ", "@frmOrderInternet/lblInfo.Caption2", " ",
       "@frmOrderInternet/lblInfo.Caption3", " ", "@frmOrderInternet/lblInfo.Caption4"},
      {"@frmSample/lblInfo.Caption1a", " ", "@frmSample/lblInfo.Caption1b", " ",
       "@frmSample/lblInfo.Caption1c", " ", "@frmSample/lblInfo.Caption1d"},
      {"@frmSample/lblInfo.Caption2a", " ", "@frmSample/lblInfo.Caption2b", " ",
       "@frmSample/lblInfo.Caption2c", " ", "@frmSample/lblInfo.Caption2d"},
      {"$AppName", " - ", "@frmWizard/Me.Caption"},
      {"@frmWizard/lblInfo.Caption1", " ", "@frmWizard/lblInfo.Caption2"},
      // Background too small for the page.
      {"@frmBackground/Res1a",
       " ",
       "$Dpi",
       " ",
       "@frmBackground/Res1b",
       "\r\n",
       "@frmBackground/Res2a",
       " ",
       "$Cm1",
       " ",
       "@frmBackground/Res2b",
       " ",
       "$Cm2",
       " ",
       "@frmBackground/Res2c",
       " ",
       "@frmBackground/Res3a",
       " ",
       "$Dpi",
       " ",
       "@frmBackground/Res3b",
       " ",
       "$Need",
       " ",
       "@frmBackground/Res3c",
       " (",
       "$Cm1",
       "x",
       "$Dpi",
       "/2,54 = ",
       "$N1",
       " ",
       "@frmBackground/Res3d",
       " ",
       "$Cm2",
       "x",
       "$Dpi",
       "/2,54 = ",
       "$N2",
       "; 1 inch = 2,54 cm), ",
       "@frmBackground/Res3e",
       " ",
       "$Have",
       " ",
       "@frmBackground/Res3f",
       "\r\n",
       "@frmBackground/Res4"},
      // Picture with too few pixels for its box.
      {"@frmPictureProcessor/Fit1a",
       " ",
       "$Dpi",
       " ",
       "@frmPictureProcessor/Fit1b",
       "\r\n",
       "@frmPictureProcessor/Fit2a",
       " ",
       "$Cm1",
       " ",
       "@frmPictureProcessor/Fit2b",
       " ",
       "$Cm2",
       " ",
       "@frmPictureProcessor/Fit2c",
       " ",
       "@frmPictureProcessor/Fit3a",
       " ",
       "$Dpi",
       " ",
       "@frmPictureProcessor/Fit3b",
       " ",
       "$Need",
       " ",
       "@frmPictureProcessor/Fit3c",
       " (",
       "$Cm1",
       "x",
       "$Dpi",
       "/2,54 = ",
       "$N1",
       " ",
       "@frmPictureProcessor/Fit3d",
       " ",
       "$Cm2",
       "x",
       "$Dpi",
       "/2,54 = ",
       "$N2",
       "; 1 inch = 2,54 cm), ",
       "@frmPictureProcessor/Fit3e",
       " ",
       "$Have",
       " ",
       "@frmPictureProcessor/Fit3f",
       " ",
       "@frmPictureProcessor/Fit4"},
      {"@frmPictureProcessor/lblInfo.Caption1a", " ", "@frmPictureProcessor/lblInfo.Caption1b", " ",
       "@frmPictureProcessor/lblInfo.Caption1c", " ", "@frmPictureProcessor/lblInfo.Caption1d", " ",
       "@frmPictureProcessor/lblInfo.Caption1e"},
      {"@frmPictureProcessor/lblInfo.Caption2a", " ", "@frmPictureProcessor/lblInfo.Caption2b", " ",
       "@frmPictureProcessor/lblInfo.Caption2c"},
      {"@frmPictureProcessor/lblInfo.Caption3a", " ", "@frmPictureProcessor/lblInfo.Caption3b", " ",
       "@frmPictureProcessor/lblInfo.Caption3c", " ", "@frmPictureProcessor/lblInfo.Caption3d"},
      {"@frmPictureProcessor/lblInfo.Caption4a", " ", "@frmPictureProcessor/lblInfo.Caption4b", " ",
       "@frmPictureProcessor/lblInfo.Caption4c"},
      {"@frmPictureProcessor/lblInfo.Caption5a", " ", "@frmPictureProcessor/lblInfo.Caption5b", " ",
       "@frmPictureProcessor/lblInfo.Caption5c"},
      {"@frmPictureProcessor/Me.Caption", " (", "$W", "x", "$H", " ", "@modGlobal/sPixels", ")"},
      // Messages of the main window.
      {"$Path", " ", "@frmBrenvix/CheckCRC1", "\r\n", "@frmBrenvix/CheckCRC2"},
      {"@modGlobal/CheckVersion1", " ", "$Version", " ", "@modGlobal/CheckVersion2", "2.9a", ")."},
      {"@frmBrenvix/oDOM.parseError",
       "\r\n\r\n",
       "@frmBrenvix/oDOM.parseError.Line",
       " ",
       "$N1",
       "\r\n",
       "@frmBrenvix/oDOM.parseError.linepos",
       " ",
       "$N2",
       "\r\n",
       "@frmBrenvix/oDOM.parseError.srcText",
       " ",
       "$Src",
       "\r\n",
       "@frmBrenvix/oDOM.parseError.errorCode",
       " ",
       "$Code",
       "\r\n",
       "@frmBrenvix/oDOM.parseError.reason",
       " ",
       "$Reason"},
      {"@modGlobal/ErrCreateFolder", "\r\n", "@modGlobal/ErrCreateFolderManually"},
      {"@modGlobal/ErrLoadBox", "\r\n", "@modGlobal/ErrFreeResources"},
      {"@modGlobal/ErrReport1", "\r\n", "@RunErrors/53", ": ", "$Name", "\r\n\r\n", "@modGlobal/ErrReport2"},
      {"@frmOrderInternet/SendFailed", "\r\n", "@frmOrderInternet/Firewall"},
      {"@frmBrenvix/SaveChanges1", " ", "$Name", " ", "@frmBrenvix/SaveChanges2"},
      {"\r\n", "@frmBrenvix/SaveAs1", "\r\n", kForbidden, "\r\n\r\n", "@frmBrenvix/SaveAs2"},
      {"\r\n", "@frmBrenvix/Rename1", "\r\n", kForbidden, "\r\n\r\n", "@frmBrenvix/Rename2"},
      {"@modGlobal/CheckSign1", " ' ", "@modGlobal/CheckSign2"},
      {"@modGlobal/CheckExst", " '", "$Name", "'."},
      {"@frmBrenvix/Double1", " ", "$Page", ".", "\r\n", "@frmBrenvix/Continue"},
      {"@frmBrenvix/Warning", "\r\n", "@frmBrenvix/Continue"},
      {"@frmBrenvix/MaxPic1", "$Max", "@frmBrenvix/MaxPic2"},
      {"@frmBrenvix/MaxTxt1", "$Max", "@frmBrenvix/MaxTxt2"},
      {"@frmBrenvix/Import1", " ", "$Count", " ", "@frmBrenvix/Import2"},
      {"@frmBrenvix/IkThumb1.ToolTipText2a", " ", "$Page", " ", "@frmBrenvix/IkThumb1.ToolTipText2b", " ",
       "$Count"},
      {"@frmBrenvix/DelFigure1", " ", "$Need", " ", "@frmBrenvix/DelFigure2"},
      {"@frmBrenvix/StartMonth1a", " ", "$Month", " ", "@frmBrenvix/StartMonth1b", "\r\n",
       "@frmBrenvix/StartMonth2"},
      {"@frmBrenvix/Batch", " ", "$Page", "/", "$Count"},
      {"@frmOrderInternet/FTPSend", " ", "$Page", "/", "$Count"},
      {"@modGlobal/sProgress", " ", "$Percent", "%"},
      {"@frmProgressFTP/frmTotalProgress.Caption", ": ", "$Percent", "%"},
      {"'", "$Name", "'", ": ", "$Percent", "%"},
      {"@frmPictureProcessor/FrmBrightness.Caption", " (", "$Percent", "%", ")"},
      {"@frmOrderInternet/CheckConn", " ", "$AppMail", "."},
      {"@frmOrderInternet/Refused", " ", "$AppMail", "."},
      {"@frmOrderCD/OK1", " ", "@frmOrderCD/OK2"},
      {"@modGlobal/CheckEmptyLeafs1a", " ", "$Count", " ", "@modGlobal/CheckEmptyLeafs1b", "\r\n",
       "@modGlobal/CheckEmptyLeafs2", "\r\n", "@modGlobal/CheckEmptyLeafs3"},
      {"@frmSettings/cmdDPI1a", " ", "$Dpi", " ", "@frmSettings/cmdDPI1b", "\r\n", "@frmSettings/cmdDPI2"},
      {"@frmSettings/cmdJPG1a", " ", "$Percent", "@frmSettings/cmdJPG1b", "\r\n", "@frmSettings/cmdJPG2"},
      {"@frmWizard/mnuDelAlbum1", " ", "$Name", " ", "@frmWizard/mnuDelAlbum2"},
      {"@modGlobal/sPage", " ", "$Page"},
      {"@modGlobal/sRectoPage", " ", "$Page"},
      {"@modGlobal/sVersoPage", " ", "$Page"},
      {"@modGlobal/sStyle", " ", "$Page"},
      {"0.5", " mm (", "@modGlobal/sThickness", ")"},
      {"$Name", " - ", "$AppName", " ", "@modGlobal/sChanged"},
  };
  return r;
}

// What is wrong with one line of a joined text ("" when it reads well).
QString LineFault(const QString& line, const QString& lang) {
  // The checks run in order and the first fault found is returned, so a line with several faults
  // gets one message.
  if (line != line.trimmed()) return "blank at the start or end";
  if (line.contains("  ")) return "two blanks in a row";
  // French sets a blank before : ; ? ! and the other languages do not.
  const QString noBlankBefore = lang == "fr" ? ".,)" : ".,):;?!";
  for (QChar c : noBlankBefore)
    if (line.contains(QString(" ") + c)) return QString("blank before '%1'").arg(c);
  if (line.contains("( ")) return "blank after '('";
  // A percent sign, not a placeholder ("%1"): English and Dutch set it straight after the number.
  static const QRegularExpression blankPercent(" %(?![1-9])");
  // The lookahead spares the placeholders "%1" to "%9": "45 %" fails in English and Dutch, while "
  // %1" does not.
  if (lang != "fr" && line.contains(blankPercent)) return "blank before '%'";
  // French: the blank before : ; ? ! and inside the quotes is a no-break one, so the mark
  // never starts a line of its own.
  if (lang == "fr") {
    // These searches look for an ordinary space, so a no-break space before the mark does not
    // match and passes.
    for (QChar c : QStringLiteral(":;?!\u00BB"))
      if (line.contains(QString(" ") + c)) return QString("breaking blank before '%1'").arg(c);
    if (line.contains(QStringLiteral("\u00AB "))) return "breaking blank after the opening quote";
  }

  static const QRegularExpression doubled("[.:;,!?][.:;,!?]");
  QString noEllipsis = line;
  noEllipsis.replace("...", "");
  // Each "..." is removed first, so an ellipsis is not taken for doubled marks. "Yes.." still
  // fails, while "Wait...?" becomes "Wait?" and passes.
  if (noEllipsis.contains(doubled)) return "two punctuation marks in a row";
  return {};
}

}  // namespace

// A partner key is looked up in all four partner sections, and any other key only in its own
// section. Each empty value is a separate failure, and the final count gives the total for each
// language.
TEST(LanguageFiles, EveryKeyIsPresentAndFilledInEveryLanguageAndEdition) {
  for (const QString& lang : kLanguages) {
    Install(lang);
    // The installed file has to name its own language and the default partner, the first of
    // kPartners.
    EXPECT_EQ(GetFromINI("Language", "sLanguage"), lang);
    EXPECT_EQ(GetFromINI("Partner", "sPartner"), kPartners.first()) << lang.toStdString();
    int missing = 0;
    for (const TextKey& k : AllLanguageKeys()) {
      const QStringList sections = k.partnerSection ? kPartners : QStringList{k.section};
      for (const QString& section : sections) {
        const QString value = GetFromINI(section, k.key);
        if (value.isEmpty()) {
          ++missing;
          ADD_FAILURE() << lang.toStdString() << ": [" << section.toStdString() << "] " << k.key.toStdString()
                        << " is missing or empty";
        }
      }
    }
    EXPECT_EQ(missing, 0) << lang.toStdString();
  }
}

// The raw files are parsed here rather than through GetFromINI, which would show only one of two
// equal keys. Sections and keys are trimmed and lower-cased, so "Key=" under [Foo] and "key ="
// under [foo] are the same id.
TEST(LanguageFiles, NoKeyIsWrittenTwiceAndAllFilesHoldTheSameKeys) {
  // The reader takes the first of two equal keys, so a repeated key hides a text silently.
  QMap<QString, QSet<QString>> keysOf;
  for (const QString& lang : kLanguages) {
    QString section;
    QSet<QString> seen;
    for (const QString& raw : QString::fromUtf8(LanguageFile(lang)).split('\n')) {
      const QString line = raw.trimmed();
      if (line.isEmpty() || line.startsWith(';')) continue;
      if (line.startsWith('[')) {
        // indexOf(']') - 1 is the length of the name after '[': "[modGlobal]" gives "modglobal".
        section = line.mid(1, line.indexOf(']') - 1).toLower();
        continue;
      }
      const QString id = section + "/" + line.left(line.indexOf('=')).trimmed().toLower();
      EXPECT_FALSE(seen.contains(id)) << lang.toStdString() << ": " << id.toStdString() << " written twice";
      seen.insert(id);
    }
    keysOf[lang] = seen;
  }
  // Every key of the files is in the program's list, so that no text goes unchecked.
  QSet<QString> listed;
  for (const TextKey& k : AllLanguageKeys())
    for (const QString& section : k.partnerSection ? kPartners : QStringList{k.section})
      listed.insert(section.toLower() + "/" + k.key.toLower());
  // Only English is compared with the program's list. The loop below makes every other language
  // hold exactly English's keys, so they are covered too.
  const QStringList unlisted = (keysOf["en"] - listed).values();
  EXPECT_TRUE(unlisted.isEmpty()) << "not in the program's list: " << unlisted.join(", ").toStdString();
  for (const QString& lang : kLanguages) {
    // Both set differences are checked, so an extra key and a missing key are reported apart.
    EXPECT_EQ(keysOf[lang] - keysOf["en"], QSet<QString>())
        << lang.toStdString() << " has keys English lacks";
    EXPECT_EQ(keysOf["en"] - keysOf[lang], QSet<QString>()) << lang.toStdString() << " lacks keys";
  }
  // The program folder always has a Text.ini: the English file.
  EXPECT_EQ(testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/Text.ini"), LanguageFile("en"));
}

// The names come from the program's key list, not from the files. completeBaseName drops only the
// last suffix, so "Sea.Blue.jpg" must be listed as "Sea.Blue" under Backgrounds, in either folder
// and at any depth.
TEST(LanguageFiles, EverySuppliedBackgroundAndVersoHasANameInTheList) {
  QSet<QString> names;
  for (const TextKey& k : AllLanguageKeys())
    if (k.section == "Backgrounds") names.insert(k.key);
  for (const char* folder : {"Backgrounds", "Versos"}) {
    QDirIterator it(QString(ALBUM_DATA_DIR) + "/" + folder, {"*.jpg"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo file(it.next());
      EXPECT_TRUE(names.contains(file.completeBaseName())) << file.filePath().toStdString();
    }
  }
}

TEST(LanguageFiles, SingleTextsHaveNoStrayBlanksAndMenusOneMnemonic) {
  // Texts that the program runs straight into a number keep their blank in quotes.
  const QSet<QString> quotedOnPurpose = {"MaxPic1", "MaxPic2", "MaxTxt1", "MaxTxt2"};
  for (const QString& lang : kLanguages) {
    Install(lang);
    for (const TextKey& k : AllLanguageKeys()) {
      // For a partner key only the default partner's section is read here.
      const QString section = k.partnerSection ? kPartners.first() : k.section;
      const QString value = GetFromINI(section, k.key);
      const std::string where =
          lang.toStdString() + ": [" + section.toStdString() + "] " + k.key.toStdString();
      // The four texts the program runs straight into a number are spared the trim check.
      if (!quotedOnPurpose.contains(k.key)) {
        EXPECT_EQ(value, value.trimmed()) << where;
      }
      EXPECT_FALSE(value.contains("  ")) << where;
      // French keeps a number of its own texts with its unit by a no-break space; the pieces
      // the program puts between a text and a number are the same in every language.
      if (lang == "fr" && !value.startsWith("http")) {
        // LineFault is used here only for its no-break checks; any other fault it finds in a
        // single text is ignored.
        const QString fault = LineFault(value.trimmed(), lang);
        EXPECT_FALSE(fault.startsWith("breaking")) << where << ": " << fault.toStdString();
        // Matches a digit followed by an ordinary space or by nothing, then a percent sign or a
        // unit word: "300 dpi" and "300dpi" fail, while a no-break space between them passes.
        static const QRegularExpression unitApart(
            "\\d ?(%(?![1-9])|(dpi|cm|mm|pixels|px|lignes|colonnes)\\b)");
        EXPECT_FALSE(value.contains(unitApart)) << where << ": a breaking blank, or none, before a unit";
      }
      EXPECT_LT(value.size(), 510) << where << ": the reader cuts longer texts";
      // The character after '&' is the access key, so "&File" takes f; a trailing '&' has no key
      // after it.
      if (k.key.startsWith("mnu") && k.key.endsWith(".Caption")) {
        EXPECT_EQ(value.count('&'), 1) << where << " needs exactly one access key: " << value.toStdString();
        EXPECT_FALSE(value.endsWith('&')) << where;
      }
    }
  }
}

TEST(LanguageFiles, AccessKeysDifferWithinEachMenu) {
  // The items of one menu, by caption key; two items with one access key cannot both be reached.
  struct Menu {
    const char* section;
    QStringList items;
  };
  // Items are grouped by the menu they show in, so one key can sit in two groups
  // (mnuChangeBackground, mnuDeletePage) and is checked against the others of each.
  const std::vector<Menu> menus = {
      {"frmBrenvix", {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp"}},
      {"frmBrenvix",
       {"mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuClose", "mnuRefresh", "mnuBatch1", "mnuBatch2",
        "mnuOrder", "mnuExit"}},
      {"frmBrenvix", {"mnuOrderInternet", "mnuOrderCD"}},
      {"frmBrenvix",
       {"mnuUndo", "mnuRedo", "mnuFirst", "mnuPrevious", "mnuNext", "mnuLast", "mnuChangePages",
        "mnuChangeBackgrounds", "mnuChangeBorders", "mnuStandardStyle"}},
      {"frmBrenvix",
       {"mnuWizard", "mnuThumbnails", "mnuStyles", "mnuDwnldBackgrounds", "mnuDwnldStyles", "mnuSettings"}},
      {"frmBrenvix", {"mnuQuickstart", "mnuSite", "mnuAbout"}},
      {"frmBrenvix", {"mnuChangeBackground", "mnuDeletePage", "mnuSaveStyle"}},
      {"frmBrenvix",
       {"mnuSetStandardStyle", "mnuSetStandardRStyle", "mnuSetStandardVStyle", "mnuDeleteStyle",
        "mnuMirStyleHor", "mnuMirStyleVer"}},
      {"frmBrenvix",
       {"mnuChangeBackground", "mnuEditPage", "mnuDeletePage", "mnuCopyPage", "mnuSveStyle",
        "mnuStartMonth"}},
      {"frmBrenvix", {"mnuCopyPage1", "mnuCopyPage10", "mnuCopyPageAll"}},
      {"frmBrenvix", {"mnuCopyRectoPage1", "mnuCopyRectoPage10", "mnuCopyRectoPageAll"}},
      {"frmBrenvix", {"mnuCopyVersoPage1", "mnuCopyVersoPage10", "mnuCopyVersoPageAll"}},
      {"frmBrenvix",
       {"mnuMoveFigure", "mnuEdtFigure", "mnuDelFigure", "mnuDelPictureBox", "mnuCopyPictureBox", "mnuRotFig",
        "mnuFig2Front", "mnuFig2Back", "mnuChangeBorder"}},
      {"frmBrenvix",
       {"mnuMoveText", "mnuEditText", "mnuDeleteText", "mnuDeleteTextbox", "mnuCopyTextbox", "mnuRotTextbox1",
        "mnuRotTextbox2", "mnuImportText"}},
      {"frmBrenvix",
       {"mnuCopyFigure", "mnuEditFigure", "mnuRenmFig", "mnuDelFig", "mnuRotate1", "mnuRotate2"}},
      {"frmBrenvix",
       {"mnuFixPosition", "mnuChangeDimension", "mnuChangePosition", "mnuShowCoords", "mnuHideCoords"}},
      {"frmBrenvix", {"mnuChangeWidth", "mnuChangeHeight"}},
      {"frmBrenvix", {"mnuChangeLeft", "mnuChangeRight", "mnuChangeTop", "mnuChangeBottom"}},
      {"frmWizard", {"mnuOrderAlbum", "mnuDelAlbum"}},
      {"frmWizard", {"mnuOrderInternet", "mnuOrderCD"}},
      {"frmWizard", {"mnuJoinAlbums", "mnuDeleteAlbums"}},
  };
  for (const QString& lang : kLanguages) {
    Install(lang);
    for (const Menu& m : menus) {
      QMap<QChar, QString> taken;
      for (const QString& item : m.items) {
        const QString caption = GetFromINI(m.section, item + ".Caption");
        const int amp = caption.indexOf('&');
        if (amp < 0 || amp + 1 >= caption.size()) continue;  // reported by the single-text check
        // Keys are compared lower-cased, so "&File" and "&find" clash on 'f'. The first item to
        // take a key keeps it, and each later one is reported against that item.
        const QChar key = caption.at(amp + 1).toLower();
        EXPECT_FALSE(taken.contains(key))
            << lang.toStdString() << ": " << item.toStdString() << " and " << taken.value(key).toStdString()
            << " share the access key '" << QString(key).toStdString() << "'";
        taken.insert(key, item);
      }
    }
  }
}

TEST(LanguageFiles, JoinedTextsReadWell) {
  // Sample values for what the program fills in. AppName and AppMail come from each partner's own
  // section, so every recipe is joined 3 × 4 = 12 times.
  const QMap<QString, QString> samples = {
      {"Dpi", "300"},          {"Cm1", "30,1"},
      {"Cm2", "21,4"},         {"Need", "3555x2528"},
      {"N1", "3555"},          {"N2", "2528"},
      {"Have", "800x600"},     {"W", "1600"},
      {"H", "1200"},           {"Path", "/home/ann/My Albums/Holiday/Holiday.aml"},
      {"Version", "1.5"},      {"Src", "<ALBUM"},
      {"Code", "-1072896760"}, {"Reason", "missing end tag"},
      {"Name", "Holiday"},     {"Page", "3"},
      {"Max", "16"},           {"Count", "25"},
      {"Month", "March 2009"}, {"Percent", "45"},
  };
  for (const QString& lang : kLanguages) {
    Install(lang);
    for (const QString& partner : kPartners) {
      QMap<QString, QString> values = samples;
      values["AppName"] = GetFromINI(partner, "sAppName");
      values["AppMail"] = GetFromINI(partner, "sAppMail");
      for (const Recipe& recipe : Recipes()) {
        const Joined j = Join(recipe, partner, values);
        const std::string where =
            lang.toStdString() + "/" + partner.toStdString() + ": " + recipe.join("").toStdString();
        for (const QString& line : j.text.split("\r\n")) {
          // The forbidden-characters line holds blanks between marks by design and would fail the
          // blank checks, so it is skipped, as are empty lines.
          if (line.isEmpty() || line == kForbidden) continue;
          const QString fault = LineFault(line, lang);
          EXPECT_TRUE(fault.isEmpty())
              << where << "\n  \"" << line.toStdString() << "\": " << fault.toStdString();
        }
        EXPECT_TRUE(j.glued.isEmpty()) << where << "\n  \"" << j.text.toStdString() << "\": no blank around "
                                       << j.glued.join(", ").toStdString();
      }
    }
  }
}

TEST(LanguageFiles, TextsTheProgramComparesDiffer) {
  for (const QString& lang : kLanguages) {
    Install(lang);
    const std::string where = lang.toStdString();
    // The picture editor's OK and red-eye buttons tell the user which step comes next.
    QSet<QString> okCaptions;
    for (const char* key : {"cmdOK.Caption1a", "cmdOK.Caption1b", "cmdOK.Caption1c", "cmdOK.Caption2"})
      okCaptions.insert(GetFromINI("frmPictureProcessor", key));
    // Equal captions merge in the QSet, so the size is 4 only when all four texts differ.
    EXPECT_EQ(okCaptions.size(), 4) << where;
    EXPECT_NE(GetFromINI("frmPictureProcessor", "cmdRedEye.Caption1"),
              GetFromINI("frmPictureProcessor", "cmdRedEye.Caption2"))
        << where;
    // The sort setting stores the text itself.
    EXPECT_NE(GetFromINI("modGlobal", "sFileName"), GetFromINI("modGlobal", "sDate")) << where;
    // The border list tells "none" from the widths by its text.
    for (const char* width : {"0.5", "1.0", "2.0"}) {
      // A "none" text that starts like a width would be read as that width.
      EXPECT_FALSE(GetFromINI("modGlobal", "sNone").startsWith(width)) << where;
    }
  }
}

TEST(LanguageFiles, EveryLanguageFillsInTheValuesEnglishFillsIn) {
  // A text with "%1", "%2", ... gets the program's values there: a translation that lacks
  // one loses the value, one that adds one shows "%3" as it stands.
  static const QRegularExpression placeholder("%[1-9]");
  // The placeholders are sorted, so a translation may order them otherwise: "%2 ... %1" matches
  // "%1 %2". Repeats are kept, so "%1 %1" does not match "%1".
  auto placeholders = [](const QString& text) {
    QStringList out;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) out << it.next().captured();
    out.sort();
    return out;
  };
  QMap<QString, QStringList> english;
  Install("en");
  for (const TextKey& k : AllLanguageKeys())
    english[k.section + "/" + k.key] = placeholders(GetFromINI(k.section, k.key));
  // Keeps the comparison from passing with nothing to compare: if the English reads came back
  // empty, every language would match trivially.
  EXPECT_EQ(english["frmBrenvix/DamagedBoxSize"], (QStringList{"%1", "%2", "%3", "%4", "%5"}));
  for (const QString& lang : {QString("nl"), QString("fr")}) {
    Install(lang);
    for (const TextKey& k : AllLanguageKeys())
      EXPECT_EQ(placeholders(GetFromINI(k.section, k.key)), english[k.section + "/" + k.key])
          << lang.toStdString() << ": [" << k.section.toStdString() << "] " << k.key.toStdString();
  }
}

TEST(LanguageFiles, UkEditionReplacesTheMakersAddressAndThePrice) {
  // The texts must spell the maker's address and the price exactly as the program
  // replaces them, or the UK edition would show the wrong address and price.
  for (const QString& lang : kLanguages) {
    const std::string where = lang.toStdString();
    // Install rewrites the sPartner line to "uk". Both stages of the text table are loaded,
    // because the table holds the texts after the edition's replacements.
    Install(lang, "uk");
    LoadTextTableStage1();
    LoadTextTableStage2();
    const TextTable& t = Texts();
    EXPECT_TRUE(t.frmAbout_lblInfo_Caption.contains(kUkPartnerAddress)) << where;
    EXPECT_FALSE(t.frmAbout_lblInfo_Caption.contains(kMakerAddress)) << where;
    EXPECT_TRUE(t.frmOrderCD_lblInfo_Caption.contains(kUkPartnerAddress)) << where;
    EXPECT_FALSE(t.frmOrderCD_lblInfo_Caption.contains(kMakerAddress)) << where;
    EXPECT_TRUE(t.frmSample_lblInfo_Caption1.contains(QString::fromUtf8("\u00a33.99"))) << where;
    EXPECT_FALSE(t.frmSample_lblInfo_Caption1.contains("5 euro")) << where;
    // Replacing the price inside "5 euros" would leave a stray "s" after the pound price.
    EXPECT_FALSE(t.frmSample_lblInfo_Caption1.contains(QString::fromUtf8("\u00a33.99s")))
        << where;  // "5 euros"
    // OK1 is read from the file, not from the table, and still holds the maker's address in this
    // edition.
    EXPECT_TRUE(GetFromINI("frmOrderCD", "OK1").contains(kMakerAddress)) << where;

    // The default edition is installed again, so the same texts must keep the maker's address, the
    // euro price and the program's name.
    Install(lang);
    LoadTextTableStage1();
    LoadTextTableStage2();
    EXPECT_TRUE(Texts().frmAbout_lblInfo_Caption.contains(kMakerAddress)) << where;
    EXPECT_TRUE(Texts().frmSample_lblInfo_Caption1.contains("5 euro")) << where;
    EXPECT_EQ(Texts().AppName, "Album Studio") << where;
  }
}

TEST(LanguageFiles, EveryEditionOrdersWithTheServicesAccount) {
  // The order server knows one account; every language and edition must name it.
  for (const QString& lang : kLanguages) {
    Install(lang);
    for (const QString& partner : kPartners) {
      const std::string where = lang.toStdString() + "/" + partner.toStdString();
      // Both values are read from every partner section in every language, so one edition naming
      // another account fails.
      EXPECT_EQ(GetFromINI(partner, kKeyOrderUser), "albumsubmit") << where;
      EXPECT_EQ(GetFromINI(partner, kKeyOrderPassword), "mintorac842") << where;
    }
  }
}

TEST(LanguageFiles, SplitterTooltipsNameTheSizeEachBarChanges) {
  // The bar under the folder tree moves up and down (height); the bar beside the left pane
  // moves sideways (width).
  struct Words {
    QString lang, height, width;
  };
  const std::vector<Words> words = {
      {"en", "height", "width"}, {"nl", "hoogte", "breedte"}, {"fr", "hauteur", "largeur"}};
  for (const Words& w : words) {
    Install(w.lang);
    const QString h = GetFromINI("frmBrenvix", "lblResizeH.ToolTipText");
    const QString v = GetFromINI("frmBrenvix", "lblResizeV.ToolTipText");
    // Each tooltip must hold its own size word and not the other, so one naming both sizes fails.
    EXPECT_TRUE(h.contains(w.height) && !h.contains(w.width))
        << w.lang.toStdString() << ": " << h.toStdString();
    EXPECT_TRUE(v.contains(w.width) && !v.contains(w.height))
        << w.lang.toStdString() << ": " << v.toStdString();
  }
}

TEST(LanguageFiles, ThePictureEditorNamesTheCropRectangleApartFromTheBox) {
  struct Words {
    QString lang, box, rectangle;
  };
  const Words words[] = {{"en", "box", "frame"}, {"nl", "vak", "kader"}, {"fr", "cadre", "rectangle"}};
  const char* rectangleTexts[] = {"cmdOK.ToolTipText2", "lblInfo.Caption2b", "lblInfo.Caption4b",
                                  "lblInfo.RedEye", "cmdRedEye.ToolTipText1"};
  for (const Words& w : words) {
    Install(w.lang);
    // The word boundaries keep "box" from matching inside "boxes". Caption1a must use the box
    // word, and each crop-rectangle text must use the rectangle word and never the box word.
    const QRegularExpression box("\\b" + w.box + "\\b"), rectangle("\\b" + w.rectangle + "\\b");
    EXPECT_TRUE(GetFromINI("frmPictureProcessor", "lblInfo.Caption1a").contains(box)) << w.lang.toStdString();
    for (const char* key : rectangleTexts) {
      const QString text = GetFromINI("frmPictureProcessor", key);
      EXPECT_TRUE(text.contains(rectangle))
          << w.lang.toStdString() << " " << key << ": " << text.toStdString();
      EXPECT_FALSE(text.contains(box)) << w.lang.toStdString() << " " << key << ": " << text.toStdString();
    }
  }
}
