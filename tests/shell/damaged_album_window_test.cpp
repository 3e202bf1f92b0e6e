// A damaged album opened through File > Open on the shown main window: the box that
// refuses it fits the screen, and names the fault in the program's language.
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "common/menu_bar.h"
#include "platform/prompts.h"
#include "shell/shown_main_window.h"

namespace {

// Scripted prompts whose message boxes are the real ones, shown and recorded.
class RealMessageBoxes : public vb::ScriptedPrompts {
 public:
  // Records the box with the scripted prompts first, so it is listed like any scripted box, then
  // passes the same text, style and title to vb::QtPrompts so a real box appears whose size can be
  // measured. The answer the test sees is the one from that real box.
  int MsgBox(const QString& text, int style, const QString& title) override {
    vb::ScriptedPrompts::MsgBox(text, style, title);
    return vb::QtPrompts().MsgBox(text, style, title);
  }
};

// Each test shows the main window through Show and relies on TearDown to close it and clear the
// prompts, so no window or scripted answer carries over into the next test.
class DamagedAlbumWindow : public ::testing::Test {
 protected:
  // The main window shown in `lang`, with its language file in the program folder.
  shell::frmBrenvix& Show(const QString& lang) {
    // The main window gets the program folder files Text.ini and icon32.ico and the size 1000 by
    // 700. An empty `lang` is what the first test passes.
    return ShowMainWindowWithTexts({"Text.ini", "icon32.ico"}, {1000, 700}, lang);
  }
  void TearDown() override {
    CloseShownMainWindow();
    // Clears the prompts that the first test installs with SetPrompts, so a RealMessageBoxes
    // object is not left answering for a later test.
    vb::SetPrompts(nullptr);
  }
  // Writes `bytes` as the album file `folder`/`file` and answers the open dialog with it.
  static QString WriteAlbum(const QString& folder, const QString& file, const QByteArray& bytes) {
    // The album gets its own folder under a fresh "damaged" directory. The folder name matters
    // because the second test expects "Other/Album.aml", a file not named after its folder, to be
    // refused.
    const QString path = testenv::NewDir("damaged") + "/" + folder + "/" + file;
    testenv::WriteFile(path, bytes);
    return path;
  }
};

}  // namespace

// A saved album is one line: the box shows the part of it around the fault, and however
// long its text, the box stays on the screen with its OK button in reach.
TEST_F(DamagedAlbumWindow, TheBoxOfADamagedHundredPageAlbumFitsTheScreen) {
  // Builds 100 pages of 8 pictures each with no line break anywhere, so the saved album is a
  // single very long line. Picture numbers run 8*p+k, so page 1 holds pictures 9 to 16.
  shell::frmBrenvix& w = Show({});
  QString pages;
  for (int p = 1; p <= 100; ++p) {
    pages += QString("<PAGE NR=\"%1\" BACKGROUND=\"\" PAPERCOLOR=\"16777215\">").arg(p);
    for (int k = 1; k <= 8; ++k)
      pages += QString(
                   "<PICTURE LEFT=\"%1\" TOP=\"250\" WIDTH=\"1800\" HEIGHT=\"1350\" FILE=\"_%2.jpg\" "
                   "SOURCE=\"/home/ann/Pictures/Holiday 2026/IMG_%2.jpg\" DPI=\"200\"/>")
                   .arg(200 * k)
                   .arg(8 * p + k);
    pages += "</PAGE>";
  }
  // Page 80 has an attribute without its quotes.
  const QString broken = "<PAGE NR=\"80\"";
  // "<PAGE NR=\"80\"" occurs exactly once, because page numbers stop at 100 and so no page 800
  // exists. Dropping the quotes makes the value unquoted only on page 80.
  const qsizetype at = pages.indexOf(broken);
  pages.replace(at, broken.size(), "<PAGE NR=80");
  const QString line = "<ALBUM PAGETYPE=\"50A4\" VERSION=\"2.9a\">" + pages + "</ALBUM>";
  // indexOf is 0-based. "NR=" occupies i..i+2 and the '8' sits at i+3, which is i+4 when counted
  // from 1. So pos points at the first character of the unquoted value, the place the reader
  // reports.
  const int pos = int(line.indexOf("NR=80")) + 4;  // the character after "=", 1-based
  // The raw pointer is kept after ownership passes to SetPrompts so AnswerText can still be
  // scripted. It stays valid until TearDown clears the prompts.
  auto* prompts = new RealMessageBoxes;
  vb::SetPrompts(std::unique_ptr<vb::Prompts>(prompts));
  // The path becomes the answer of the open dialog that File > Open shows.
  prompts->AnswerText(WriteAlbum("Holiday", "Holiday.aml", line.toUtf8()));

  QRect box, screen;
  QString text;
  bool pressed = false;
  // LookAtMessageBox runs the menu command and hands the box that appears to the second lambda.
  // Geometry and text are read before OK is clicked. `pressed` is true only if the box is hidden
  // after that click.
  ASSERT_TRUE(testenv::LookAtMessageBox([&] { testmenu::Choose(w, "mnuFile", {"mnuOpen"}); },
                                        [&](QMessageBox& b) {
                                          box = b.frameGeometry();
                                          screen = b.screen()->availableGeometry();
                                          text = b.text();
                                          QAbstractButton* ok = b.button(QMessageBox::Ok);
                                          ASSERT_TRUE(ok);
                                          QTest::mouseClick(ok, Qt::LeftButton);
                                          pressed = !b.isVisible();
                                        }));
  EXPECT_TRUE(pressed);
  // frameGeometry includes the title bar and frame. availableGeometry leaves out areas such as
  // task bars, so the whole box, frame included, must lie within the usable screen.
  EXPECT_TRUE(screen.contains(box)) << "box " << box.height() << " px high on a screen of "
                                    << screen.height();
  const QString ellipsis(QChar(0x2026));
  // pos-1 is the 0-based index of the fault, and the excerpt starts 60 characters before it and
  // spans 120. With pos 5000 that is characters 4939 to 5058. The line goes on past both ends, so
  // an ellipsis sits on each side.
  EXPECT_EQ(text,
            "The file could not be read.\n\nLine: 1\nPosition: " + QString::number(pos) +
                "\nText: " + ellipsis + line.mid(pos - 1 - 60, 120) + ellipsis +
                "\nError code: -1072898012\nReason: An attribute of an element is not written correctly.");
  // The refused album is not opened: no album name is set.
  EXPECT_EQ(album::Album().AlbumName, "");

  // Any text: a thousand lines, and one line of 100,000 characters.
  QStringList many;
  // Three long texts: 1000 short lines, one line of 100,000 x's, and a head line followed by
  // 20,000 words on one line.
  for (int i = 1; i <= 1000; ++i) many << QString("Line %1").arg(i);
  for (const QString& t :
       {many.join('\n'), QString(100000, 'x'), "Head\n" + QString("word ").repeated(20000)}) {
    QRect shown;
    QString kept;
    // vb::MsgBox goes through the installed RealMessageBoxes, so each text appears in a real box.
    // `screen` is the available area measured in the first part of the test.
    ASSERT_TRUE(testenv::LookAtMessageBox([&] { vb::MsgBox(t, vb::vbCritical); },
                                          [&](QMessageBox& b) {
                                            shown = b.frameGeometry();
                                            kept = b.text();
                                          }));
    EXPECT_TRUE(screen.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " on "
        << screen.width() << "x" << screen.height();
    // All three texts are too long to keep whole, so each one kept ends in an ellipsis.
    EXPECT_TRUE(kept.endsWith(ellipsis));
    QString first = kept.section('\n', 0, 0);  // shown from its start
    if (first.endsWith(ellipsis)) first.chop(1);
    EXPECT_TRUE(t.startsWith(first));
  }
}

// The boxes that refuse a damaged album are in the program's language.
TEST_F(DamagedAlbumWindow, DamagedAlbumsAreRefusedInTheProgramsLanguage) {
  const QByteArray renumbered =
      "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=\"1\"/><PAGE NR=\"twee\"/></ALBUM>";
  const QByteArray crowded =
      "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=\"1\">" +
      QByteArray("<TEXT LEFT=\"0\" TOP=\"0\" WIDTH=\"9\" HEIGHT=\"9\">x</TEXT>").repeated(9) +
      "</PAGE></ALBUM>";
  const QByteArray broken = "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=1/></ALBUM>";
  const QByteArray unknown = "<ALBUM PAGETYPE=\"10A6\" VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>";
  const QByteArray oversized =
      "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=\"1\"><PICTURE LEFT=\"0\" TOP=\"0\" "
      "WIDTH=\"99999999\" HEIGHT=\"9\"/></PAGE></ALBUM>";
  const QByteArray turned =
      "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=\"1\"/><PAGE NR=\"2\"><TEXT LEFT=\"0\" TOP=\"0\" "
      "WIDTH=\"9\" HEIGHT=\"9\" WIDTH2=\"-88888888\">x</TEXT></PAGE></ALBUM>";
  // Cut off inside an attribute's value: the whole file is the line shown.
  const QByteArray cut = "<ALBUM PAGETYPE=\"10A5\" VERSION=\"2.9a\"><PAGE NR=\"1\"><PICTURE LEFT=\"1";
  struct Case {
    const char* lang;
    const char* folder;  // the album file's folder; its name is Album.aml
    QByteArray bytes;
    QString box;  // %1 = the file's path
  };
  const Case cases[] = {
      {"en", "Album", oversized,
       "The album file is damaged: page 1 holds a picture box whose width is 99999999, more than 4 times the "
       "size of the page."},
      {"en", "Album", turned,
       "The album file is damaged: page 2 holds a text box whose width before turning is -88888888, more "
       "than "
       "4 times the size of the page."},
      {"en", "Album", cut,
       "The file could not be read.\n\nLine: 1\nPosition: 68\nText: " + QString(QChar(0x2026)) +
           QString(cut).mid(7) +
           "\nError code: -1072898102\nReason: The file ends before it is complete: it may have been cut off "
           "while it was written or copied."},
      {"nl", "Album", oversized,
       "Het albumbestand is beschadigd: pagina 1 bevat een fotovak waarvan de breedte 99999999 is, meer dan "
       "4 "
       "keer de grootte van de pagina."},
      {"nl", "Album", cut,
       "Het bestand kan niet worden gelezen.\n\nRegel: 1\nPositie: 68\nTekst: " + QString(QChar(0x2026)) +
           QString(cut).mid(7) +
           "\nFoutcode: -1072898102\nOorzaak: Het bestand houdt op voordat het compleet is: het is misschien "
           "afgebroken tijdens het schrijven of kopiëren."},
      {"fr", "Album", oversized,
       "Le fichier d'album est endommagé\u00A0: la page 1 contient un cadre photo dont la largeur vaut "
       "99999999, plus de 4\u00A0fois la taille de la page."},
      {"fr", "Album", turned,
       "Le fichier d'album est endommagé\u00A0: la page 2 contient un cadre de texte dont la largeur avant "
       "rotation vaut -88888888, plus de 4\u00A0fois la taille de la page."},
      {"fr", "Album", cut,
       "Le fichier ne peut pas être lu.\n\nLigne\u00A0: 1\nPosition\u00A0: 68\nTexte\u00A0: " +
           QString(QChar(0x2026)) + QString(cut).mid(7) +
           "\nCode d'erreur\u00A0: -1072898102\nCause\u00A0: Le fichier s'arrête avant d'être complet\u00A0: "
           "il a "
           "peut-être été coupé pendant son écriture ou sa copie."},
      {"nl", "Album", renumbered, "Het albumbestand is beschadigd: pagina 2 draagt het nummer 'twee'."},
      {"nl", "Album", crowded,
       "Het albumbestand is beschadigd: pagina 1 bevat 9 tekstvakken, een pagina bevat er hoogstens 8."},
      {"nl", "Other", renumbered,
       "Het albumbestand '%1' heeft niet de naam van zijn map (naam/naam.aml) en kan niet worden geopend."},
      {"nl", "Album", unknown, "Onbekend producttype '10A6' in '%1'."},
      {"nl", "Album", broken,
       "Het bestand kan niet worden gelezen.\n\nRegel: 1\nPositie: 48\nTekst: " + QString(broken) +
           "\nFoutcode: -1072898012\nOorzaak: Een attribuut van een element is niet correct geschreven."},
      {"fr", "Album", renumbered,
       "Le fichier d'album est endommagé\u00A0: la page 2 porte le numéro «\u00A0twee\u00A0»."},
      {"fr", "Album", crowded,
       "Le fichier d'album est endommagé\u00A0: la page 1 contient 9 cadres de texte, une page en contient "
       "au "
       "plus 8."},
      {"fr", "Other", renumbered,
       "Le fichier d'album «\u00A0%1\u00A0» ne porte pas le nom de son dossier (nom/nom.aml) et ne peut pas "
       "être "
       "ouvert."},
      {"fr", "Album", unknown, "Type de produit inconnu «\u00A010A6\u00A0» dans «\u00A0%1\u00A0»."},
      {"fr", "Album", broken,
       "Le fichier ne peut pas être lu.\n\nLigne\u00A0: 1\nPosition\u00A0: 48\nTexte\u00A0: " +
           QString(broken) +
           "\nCode d'erreur\u00A0: -1072898012\nCause\u00A0: Un attribut d'un élément est mal écrit."},
  };
  QString shownLang;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.bytes.left(60).toStdString());
    if (shownLang != c.lang) {
      if (!shownLang.isEmpty()) CloseShownMainWindow();
      Show(c.lang);
      shownLang = c.lang;
    }
    vb::ScopedScriptedPrompts prompts;
    const QString path = WriteAlbum(c.folder, "Album.aml", c.bytes);
    prompts->AnswerText(path);
    ASSERT_TRUE(testmenu::Choose(shell::MainWindow(), "mnuFile", {"mnuOpen"}));
    const auto boxes = prompts->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), QString(c.box).replace("%1", path).toStdString());
    EXPECT_EQ(album::Album().AlbumName, "");
  }
}
