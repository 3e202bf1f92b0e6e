// The border, fixed-text colour and background dialogs, opened as the main window and
// the element menus open them.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>

#include <sys/mount.h>

#include <QLocale>

#include "app/color_picker.h"
#include "app/picker_geometry.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "common/menu_bar.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "decor/frm_color.h"
#include "decor/set_background.h"
#include "decor_fixture.h"
#include "picture/add_background.h"
#include "picture/frm_picture_processor.h"
#include "platform/imaging/thumb_list.h"
#include "shell/shell_state.h"

using namespace decortest;

namespace {

// Clicks a cell of the colour picker as soon as its pop-up is open.
void PickCellSoon(int cell) {
  QTimer::singleShot(0, [cell] {
    QWidget* popup = colorpicker::oColorPicker().Popup();
    ASSERT_NE(popup, nullptr);
    Click(popup, colorpicker::CellRect(cell).center() + QPoint(1, 1));
  });
}

// The thumbnail of a file in the background dialog's list, clicked.
void ClickThumb(decor::frmBackground& f, const QString& file, Qt::MouseButton button = Qt::LeftButton) {
  imaging::ThumbList& list = *f.IkThumb2;
  for (int i = 1; i <= list.Count(); ++i)
    if (list.FileAt(i) == file) {
      QWidget* vp = list.viewport();
      Click(vp, list.CellRect(i).center(), button);
      return;
    }
  ADD_FAILURE() << "no thumbnail " << file.toStdString();
}

// The Page menu's command `item` chosen from the menu bar.
void ChoosePageMenu(const char* item) {
  ASSERT_TRUE(testmenu::Choose(shell::MainWindow(), "mnuPage", {item})) << item;
}

// A JPEG whose stored picture is turned a quarter by its Exif orientation 6.
QByteArray TurnedJpeg(int storedW, int storedH) {
  QByteArray plain;
  {
    const QString tmp = testenv::NewDir("turned") + "/t.jpg";
    WriteJpeg(tmp, storedW, storedH, Qt::gray);
    plain = testenv::ReadFile(tmp);
  }
  QByteArray tiff("II\x2A\0\x08\0\0\0", 8);
  tiff += QByteArray("\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 18);
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  const int len = body.size() + 2;
  QByteArray seg("\xFF\xE1", 2);
  seg += char(len >> 8), seg += char(len & 255);
  return plain.left(2) + seg + body + plain.mid(2);
}

}  // namespace

TEST_F(DecorTest, BorderDialogOfAllBoxesAppliesOnOkOnly) {
  const QByteArray before = Xml();
  Then<decor::frmBorder>([](decor::frmBorder& f) {
    EXPECT_FALSE(f.chkAll->isVisible());
    f.cmbWidth->ListIndex(3);
    Click(f.cmdCancel);
  });
  ChoosePageMenu("mnuChangeBorders");
  EXPECT_EQ(Xml(), before);
  EXPECT_FALSE(Changed());

  Then<decor::frmBorder>([](decor::frmBorder& f) {
    EXPECT_EQ(f.cmbWidth->ListIndex(), -1);                // the album's "0.0": no entry
    EXPECT_EQ(f.cmdColor->BackColor(), RGB2VB("FF0000"));  // and its colour
    f.cmbWidth->ListIndex(3);
    Click(f.cmdOK);
  });
  ChoosePageMenu("mnuChangeBorders");
  EXPECT_EQ(Root("BORDERWIDTH"), "2.0");
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "2.0");
  EXPECT_EQ(Pic(2, 1).attr("BORDERCOLOR"), "FF0000");
  EXPECT_TRUE(Changed());
}

TEST_F(DecorTest, BorderDialogOfOneBoxAndOfItsPage) {
  album::Album().oDOM.root().setAttr("BORDERWIDTH", "3.0");  // an edited file: no entry
  ShowPage1();
  vb::Frame& box = M().frmPicPage(3);
  const QPoint middle(box.width() / 2, box.height() / 2);
  Then<decor::frmBorder>([this](decor::frmBorder& f) {
    EndPress();
    EXPECT_EQ(f.cmbWidth->ListIndex(), -1);
    EXPECT_TRUE(f.chkAll->isVisible());
    Tick(f.chkAll);
    Tick(f.chkAllPage);
    EXPECT_EQ(f.chkAll->Value(), vb::vbUnchecked);
    EXPECT_EQ(f.chkAllPage->Value(), vb::vbChecked);
    Tick(f.chkAllPage);  // unticking ticks nothing
    EXPECT_EQ(f.chkAll->Value(), vb::vbUnchecked);
    f.cmbWidth->ListIndex(1);
    Click(f.cmdOK);
  });
  RightPressThenChoose(&box, middle, "mnuChangeBorder");
  EXPECT_EQ(Pic(1, 3).attr("BORDERWIDTH"), "0.5");
  EXPECT_EQ(Pic(1, 2).attr("BORDERWIDTH"), "0.0");
  EXPECT_EQ(Root("BORDERWIDTH"), "3.0");

  Then<decor::frmBorder>([this](decor::frmBorder& f) {
    EndPress();
    Tick(f.chkAllPage);
    f.cmbWidth->ListIndex(2);
    Click(f.cmdOK);
  });
  RightPressThenChoose(&box, middle, "mnuChangeBorder");
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Pic(1, n).attr("BORDERWIDTH"), "1.0") << n;
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "1.0");  // the fixture's own
  EXPECT_EQ(Pic(5, 1).attr("BORDERWIDTH"), "0.0");
}

// The album's stored default width picks the entry the dialog opens with. A value the
// list does not hold (only a file edited by hand has one) shows no entry, and OK hands
// over an empty width text: the colour shown goes everywhere with an empty width, drawn
// one pixel wide, and the album is changed.
TEST_F(DecorTest, BorderDialogShowsNoEntryForAStoredWidthItDoesNotList) {
  const struct {
    const char* stored;
    int entry;
    const char* shown;
  } cases[] = {{"", 0, "(none)"},
               {"0.5", 1, "0.5 mm (thick)"},
               {"1.0", 2, "1.0 mm (thick)"},
               {"2.0", 3, "2.0 mm (thick)"},
               {"0.0", -1, ""},
               {"3.0", -1, ""},
               {"1", -1, ""},
               {"0.50", -1, ""},
               {" 1.0", -1, ""},
               {"0,5", -1, ""},
               {"(none)", -1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    Open("TwoSidedA4");
    ShowPage1();
    vb::XmlNode root = album::Album().oDOM.root();
    root.setAttr("BORDERWIDTH", QString(c.stored));
    root.setAttr("BORDERCOLOR", "0000FF");
    album::Album().AlbumSaved = true;
    QString shown = "?";
    Then<decor::frmBorder>([&](decor::frmBorder& f) {
      EXPECT_EQ(f.cmbWidth->ListIndex(), c.entry);
      shown = f.cmbWidth->Text();
      Click(f.cmdOK);
    });
    ChoosePageMenu("mnuChangeBorders");
    EXPECT_EQ(shown, c.shown);
    if (c.entry >= 0) {
      EXPECT_EQ(Root("BORDERWIDTH"), QString(c.stored));  // the entry shown, kept
      continue;
    }
    EXPECT_EQ(Root("BORDERWIDTH"), "");
    EXPECT_EQ(Root("BORDERCOLOR"), "0000FF");
    for (auto [nr, n] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}}) {
      EXPECT_EQ(Pic(nr, n).attr("BORDERWIDTH"), "") << nr << "/" << n;
      EXPECT_EQ(Pic(nr, n).attr("BORDERCOLOR"), "0000FF") << nr << "/" << n;
    }
    for (int slot : {1, 2, 3, 17}) {
      EXPECT_EQ(Shp(slot).Tag(), "") << slot;
      EXPECT_TRUE(Shp(slot).Visible()) << slot;
      EXPECT_EQ(Shp(slot).BorderColor(), RGB2VB("0000FF")) << slot;
    }
    EXPECT_EQ(Shp(3).BorderWidth(), 1);  // a box of the page shown large: one pixel
    EXPECT_TRUE(Changed());
  }
}

// A French user with the decimal comma sees the widths with a point, as in every language,
// beside the French words; the width chosen with the keyboard is stored as it stands.
TEST_F(DecorTest, BorderWidthsReadAlikeInFrench) {
  struct Restore {
    QLocale before;
    ~Restore() {
      QLocale::setDefault(before);
      testenv::CopyData("Text.ini");
      vb::ClearIniCache();
    }
  } restore;
  testenv::WriteFile(vb::ProgramFile("Text.ini"),
                     testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.fr.ini"));
  vb::ClearIniCache();
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  Texts().modGlobal_sNone = GetFromINI("modGlobal", "sNone");
  Texts().modGlobal_sThickness = GetFromINI("modGlobal", "sThickness");
  const QStringList shown = {"Aucune", QString::fromUtf8("0.5 mm (\u00e9paisseur du cadre)"),
                             QString::fromUtf8("1.0 mm (\u00e9paisseur du cadre)"),
                             QString::fromUtf8("2.0 mm (\u00e9paisseur du cadre)")};
  Then<decor::frmBorder>([&](decor::frmBorder& f) {
    ASSERT_EQ(f.cmbWidth->ListCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.cmbWidth->List(i), shown[i]) << i;
    f.cmbWidth->setFocus();
    QTest::keyClick(f.windowHandle(), Qt::Key_End);
    EXPECT_EQ(f.cmbWidth->Text(), shown[3]);
    Click(f.cmdOK);
  });
  ChoosePageMenu("mnuChangeBorders");
  EXPECT_EQ(Root("BORDERWIDTH"), "2.0");
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "2.0");
  EXPECT_EQ(Shp(17).Tag(), "2.0");
  Then<decor::frmBorder>([&](decor::frmBorder& f) {
    EXPECT_EQ(f.cmbWidth->Text(), shown[3]);
    Click(f.cmdCancel);
  });
  ChoosePageMenu("mnuChangeBorders");
}

TEST_F(DecorTest, BorderColourComesFromThePicker) {
  Then<decor::frmBorder>([](decor::frmBorder& f) {
    PickCellSoon(22);  // 0000FF
    Click(f.cmdColor);
    EXPECT_EQ(f.cmdColor->BackColor(), RGB2VB("0000FF"));
    f.cmbWidth->ListIndex(2);
    Click(f.cmdOK);
  });
  ChoosePageMenu("mnuChangeBorders");
  EXPECT_EQ(Root("BORDERCOLOR"), "0000FF");
  EXPECT_EQ(colorpicker::oColorPicker().Popup(), nullptr);
}

TEST_F(DecorTest, FixedTextColourGoesToItsElement) {
  Open("Kalp");
  ShowPage1();
  const QByteArray before = Xml();
  // A label has no window of its own: the press goes to the page under it.
  vb::Label& label = M().ftxtPage(45);
  const auto chooseColour = [&] {
    RightPressThenChoose(label.Container(), label.PixelRect().center(), "mnuChangeColor");
  };
  Then<decor::frmColor>([this](decor::frmColor& f) {
    EndPress();
    PickCellSoon(17);  // FF0000
    Click(f.cmdColor);
    Click(f.cmdCancel);
  });
  chooseColour();
  EXPECT_EQ(Xml(), before);
  EXPECT_FALSE(Changed());

  Then<decor::frmColor>([this](decor::frmColor& f) {
    EndPress();
    EXPECT_EQ(f.cmdColor->BackColor(), 0);  // every opening starts from black
    PickCellSoon(17);
    Click(f.cmdColor);
    Click(f.cmdOK);
  });
  chooseColour();
  EXPECT_EQ(Page(1).children("FIXED_TEXT").at(44).attr("COLOR"), "FF0000");
  EXPECT_EQ(label.ForeColor(), RGB2VB("FF0000"));

  // A label whose element is gone keeps its colour; the album is marked changed all the same.
  album::Album().AlbumSaved = true;
  Page(1).removeChild(Page(1).children("FIXED_TEXT").at(44));
  Then<decor::frmColor>([this](decor::frmColor& f) {
    EndPress();
    PickCellSoon(22);
    Click(f.cmdColor);
    Click(f.cmdOK);
  });
  chooseColour();
  EXPECT_TRUE(Changed());
  EXPECT_EQ(label.ForeColor(), RGB2VB("FF0000"));
}

TEST_F(DecorTest, BackgroundDialogGridFollowsTheProduct) {
  const struct {
    const char* fixture;
    int columns, rows;
  } cases[] = {{"TwoSidedA4", 2, 3}, {"Kalp", 3, 2}, {"Lux", 2, 2}};
  for (const auto& c : cases) {
    Open(c.fixture);
    Then<decor::frmBackground>([&](decor::frmBackground& f) {
      EXPECT_EQ(f.IkThumb2->Columns(), c.columns) << c.fixture;
      EXPECT_EQ(f.IkThumb2->Rows(), c.rows) << c.fixture;
      EXPECT_EQ(f.cmdAddBackground->isEnabled(), QString(c.fixture) != "Kalp");
      Click(f.cmdCancel);
    });
    ChoosePageMenu("mnuChangeBackgrounds");
  }
}

// The window manager writes the title in its bar beside the icon and the boxes: a
// dialog narrower than its title is widened; the others keep their width.
TEST_F(DecorTest, BackgroundDialogIsWideEnoughForItsTitle) {
  const struct {
    const char* title;
    int width;  // pixels
  } cases[] = {{"Background of all pages", 289}, {"Achtergrond van alle pagina's", 323}};
  for (const auto& c : cases) {
    Texts().frmBackground_Me_Caption2 = c.title;
    Then<decor::frmBackground>([&](decor::frmBackground& f) {
      EXPECT_EQ(f.windowTitle(), c.title);
      EXPECT_EQ(f.width(), c.width) << c.title;
      EXPECT_EQ(f.Width(), c.width * 15) << c.title;
      Click(f.cmdCancel);
    });
    ChoosePageMenu("mnuChangeBackgrounds");
  }
}

TEST_F(DecorTest, BackgroundDialogAppliesPictureOrColourOnOk) {
  const QByteArray before = Xml();
  Then<decor::frmBackground>([](decor::frmBackground& f) {
    ClickThumb(f, "White.jpg");
    EXPECT_EQ(f.chkBackground->Value(), vb::vbChecked);
    Click(f.cmdCancel);
  });
  ChoosePageMenu("mnuChangeBackgrounds");
  EXPECT_EQ(Xml(), before);

  Then<decor::frmBackground>([](decor::frmBackground& f) {
    ClickThumb(f, "White.jpg");
    Click(f.cmdOK);
  });
  ChoosePageMenu("mnuChangeBackgrounds");
  EXPECT_EQ(Root("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(20).attr("BACKGROUND"), "White.jpg");

  ShowPage(3);
  Then<decor::frmBackground>([this](decor::frmBackground& f) {
    EndPress();
    EXPECT_TRUE(f.chkAll->isVisible());
    PickCellSoon(40);  // 000000
    Click(f.cmdPaperColor);
    EXPECT_EQ(f.chkPaperColor->Value(), vb::vbChecked);
    Click(f.cmdOK);
  });
  RightPressThenChoose(M().frmPage(3).Widget(), QPoint(3, 3), "mnuChangeBackground");
  EXPECT_EQ(Page(3).attr("PAPERCOLOR"), "000000");
  EXPECT_EQ(Page(3).attr("BACKGROUND"), "");
  EXPECT_EQ(Page(4).attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Root("BACKGROUND"), "White.jpg");
}

TEST_F(DecorTest, OwnBackgroundMustFillThePrintedPageAsShown) {
  const QString dir = testenv::NewDir("own") + "/";
  WriteJpeg(dir + "narrow.jpg", 2370, 1686, Qt::blue);
  WriteJpeg(dir + "upright.jpg", 1700, 2400, Qt::blue);
  testenv::WriteFile(dir + "turned.jpg", TurnedJpeg(1686, 2371));  // shown 2371 x 1686
  ShowPage(3);
  ChooseNextFromPopup("mnuChangeBackground");  // the page's menu
  for (const char* refused : {"narrow.jpg", "upright.jpg"}) {
    prompts->AnswerText(dir + refused);
    prompts->AnswerMsgBox(vb::vbOK);  // the refusal
  }
  prompts->AnswerText(dir + "turned.jpg");  // taken: the picture editor opens for it
  bool handedOver = false;
  Then<decor::frmBackground>([&](decor::frmBackground& f) {
    EndPress();
    Tick(f.chkPaperColor);
    Click(f.cmdAddBackground);
    handedOver = f.HandingOver() && !f.isVisible();
    album::Album().CurPage = 5;  // the user moves on while the editor works
  });
  const QDir library(album::GetBGPathForChange(3));
  const QStringList before = library.entryList({"*.jpg"}, QDir::Files);
  RightPress(M().frmPage(3).Widget(), QPoint(3, 3), "mnuChangeBackground");
  EXPECT_TRUE(handedOver);
  ASSERT_TRUE(picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible());
  EXPECT_EQ(picture::PictureProcessor().FileName(), dir + "turned.jpg");
  Click(picture::PictureProcessor().cmdCancel);  // the editor leaves without a background
  QStringList boxes;
  for (const vb::ShownPrompt& s : prompts->Shown("MsgBox")) boxes << s.text;
  ASSERT_EQ(boxes.size(), 2);
  // The sums behind the pixels needed read the same in every language.
  EXPECT_EQ(
      boxes[0].toStdString(),
      "To print at 200 dpi the picture is too small for a background.\r\nThe page measures 30.1 by 21.4 "
      "cm including the trim edge. At 200 dpi that takes at least 2371x1686 pixels (30.1x200/2,54 = 2371 "
      "and 21.4x200/2,54 = 1686; 1 inch = 2,54 cm), but the chosen picture has 2370x1686 pixels.\r\n"
      "Please choose a larger picture.");
  EXPECT_TRUE(boxes[1].contains("1700x2400"));
  // The editor's answer comes from the event loop: the dialog closes, never left
  // hidden, and is not shown again; nothing is changed or added.
  EXPECT_TRUE(QTest::qWaitFor([] { return decor::BackgroundDialog() == nullptr; }));
  EXPECT_EQ(prompts->Shown("Modal").size(), 1u);
  EXPECT_EQ(Page(3).attr("PAPERCOLOR"), "FFFF80");
  EXPECT_EQ(Page(5).attr("PAPERCOLOR"), "");
  EXPECT_EQ(library.entryList({"*.jpg"}, QDir::Files), before);
}

// The refusal in Dutch and French, as a user with the decimal comma sees it: the pieces
// between the texts and the numbers are the ones English has, a plain blank before a unit.
TEST_F(DecorTest, TheTooSmallBackgroundBoxJoinsItsNumbersAlikeInEveryLanguage) {
  struct Restore {
    ~Restore() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  } restore;
  const struct {
    const char* lang;
    QLocale locale;
    const char* box;
  } cases[] = {
      {"nl", QLocale(QLocale::Dutch, QLocale::Netherlands),
       "Voor afdrukken op 200 dpi is de foto te klein voor een achtergrond.\r\nDe pagina meet 30,1 bij 21,4 "
       "cm inclusief de snijrand. Bij 200 dpi zijn daarvoor minstens 2371x1686 pixels nodig (30,1x200/2,54 = "
       "2371 en 21,4x200/2,54 = 1686; 1 inch = 2,54 cm), maar de gekozen foto heeft 2370x1686 pixels.\r\n"
       "Kies een grotere foto."},
      {"fr", QLocale(QLocale::French, QLocale::France),
       "Pour une impression \u00e0 200 dpi, la photo est trop petite pour servir de fond.\r\nLa page mesure "
       "30,1 sur 21,4 cm, fond perdu compris. \u00c0 200 dpi, il faut au moins 2371x1686 pixels "
       "(30,1x200/2,54 = 2371 et 21,4x200/2,54 = 1686; 1 inch = 2,54 cm), mais la photo choisie a 2370x1686 "
       "pixels.\r\nVeuillez choisir une photo plus grande."},
  };
  const QString narrow = testenv::NewDir("own") + "/narrow.jpg";
  WriteJpeg(narrow, 2370, 1686, Qt::blue);
  ShowPage(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    vb::ClearIniCache();
    QLocale::setDefault(c.locale);
    prompts->ClearShown();
    ChooseNextFromPopup("mnuChangeBackground");  // the page's menu
    prompts->AnswerText(narrow);
    prompts->AnswerMsgBox(vb::vbOK);  // the refusal; then the file dialog is cancelled
    Then<decor::frmBackground>([&](decor::frmBackground& f) {
      EndPress();
      Click(f.cmdAddBackground);
      Click(f.cmdCancel);
    });
    RightPress(M().frmPage(3).Widget(), QPoint(3, 3), "mnuChangeBackground");
    const auto boxes = prompts->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box));
  }
}

TEST_F(DecorTest, AddYourOwnAsksForAPictureAndAnAddedBackgroundGoesByName) {
  const QString own = album::GetBGPathForChange(1) + "01.jpg";  // the user's folder
  WriteJpeg(own, 64, 48, Qt::green);
  QString added, supplied;
  Then<decor::frmBackground>([&](decor::frmBackground& f) {
    added = f.IkThumb2->CaptionOf("01.jpg");
    supplied = f.IkThumb2->CaptionOf("White.jpg");
    Click(f.cmdAddBackground);  // the file dialog is cancelled
    Click(f.cmdCancel);
  });
  ChoosePageMenu("mnuChangeBackgrounds");
  EXPECT_EQ(added, "01");
  EXPECT_EQ(supplied, "White");
  const auto asked = prompts->Shown("OpenFile");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Choose a picture for your own background");
  EXPECT_EQ(asked[0].items, QStringList({"Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"}));
  QFile::remove(own);
}

TEST_F(DecorTest, HandedOverBackgroundDialogClosesWhenItsAlbumWentAway) {
  const QString file = testenv::NewDir("own2") + "/big.jpg";
  WriteJpeg(file, 2400, 1700, Qt::blue);
  prompts->AnswerText(file);
  Then<decor::frmBackground>([](decor::frmBackground& f) { Click(f.cmdAddBackground); });
  ChoosePageMenu("mnuChangeBackgrounds");
  Open("Kal");
  // The editor, bound to the album that went away, comes back without a background.
  if (picture::PictureProcessorLoaded()) Click(picture::PictureProcessor().cmdCancel);
  EXPECT_TRUE(QTest::qWaitFor([] { return decor::BackgroundDialog() == nullptr; }));
  EXPECT_EQ(prompts->Shown("Modal").size(), 1u);
}

TEST_F(DecorTest, OnlyAddedBackgroundsCanBeDeleted) {
  const QString lib = album::GetBGPath(1), own = album::GetBGPathForChange(1);
  WriteJpeg(own + "07.jpg", 64, 48, Qt::green);
  auto deleteThumb = [&](const QString& file) {
    Then<decor::frmBackground>([&](decor::frmBackground& f) {
      prompts->AnswerText("popup:" + Texts().frmBackground_mnuDeleteBackground_Caption);
      ClickThumb(f, file, Qt::RightButton);
      Click(f.cmdCancel);
    });
    ChoosePageMenu("mnuChangeBackgrounds");
  };
  Texts().frmBackground_mnuDeleteBackground_Caption = "Delete background";
  deleteThumb("White.jpg");
  EXPECT_TRUE(QFileInfo::exists(lib + "White.jpg"));
  deleteThumb("07.jpg");
  EXPECT_FALSE(QFileInfo::exists(own + "07.jpg"));
  QStringList boxes;
  for (const vb::ShownPrompt& s : prompts->Shown("MsgBox")) boxes << s.text;
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], GetFromINI("frmBackground", "DeleteSupplied"));
  EXPECT_EQ(boxes[1], GetFromINI("frmBackground", "Delete"));
}

TEST_F(DecorTest, ReadOnlyLibraryRefusesAddAndDeleteWithAMessage) {
  // The user's own copy of the library, where added pictures go, is read-only.
  const QString lib = album::GetBGPathForChange(1);
  ASSERT_EQ(lib, testenv::Root() + "/data/album-studio/Backgrounds/A4/");
  WriteJpeg(lib + "08.jpg", 64, 48, Qt::green);
  const QByteArray path = QFile::encodeName(QDir(lib).absolutePath());
  if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no bind mount here";
  const bool ro = ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  if (ro) {
    Then<decor::frmBackground>([&](decor::frmBackground& f) {
      Click(f.cmdAddBackground);
      prompts->AnswerText("popup:" + Texts().frmBackground_mnuDeleteBackground_Caption);
      ClickThumb(f, "08.jpg", Qt::RightButton);
      Click(f.cmdCancel);
    });
    ChoosePageMenu("mnuChangeBackgrounds");
  }
  ::umount2(path.constData(), MNT_DETACH);
  ASSERT_TRUE(ro);
  EXPECT_TRUE(QFileInfo::exists(lib + "08.jpg"));
  EXPECT_TRUE(prompts->Shown("OpenFile").empty());
  QStringList boxes;
  for (const vb::ShownPrompt& s : prompts->Shown("MsgBox")) boxes << s.text;
  EXPECT_EQ(boxes,
            QStringList({GetFromINI("frmBackground", "ReadOnly"), GetFromINI("frmBackground", "ReadOnly")}));
  QFile::remove(lib + "08.jpg");
}

// Mounts a folder read-only over itself for the life of the object (root only).
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const QString& folder) : path_(QFile::encodeName(QDir(folder).absolutePath())) {
    if (::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) != 0) return;
    bound_ = true;
    readOnly_ = ::mount(nullptr, path_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  ~ReadOnlyMount() {
    if (bound_) ::umount2(path_.constData(), MNT_DETACH);
  }
  bool Bound() const { return bound_; }
  bool ReadOnly() const { return readOnly_; }

 private:
  QByteArray path_;
  bool bound_ = false, readOnly_ = false;
};

// Every file below a folder with its size and time, to see that nothing was written there.
QStringList Snapshot(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo fi(it.next());
    out << fi.filePath() + " " + QString::number(fi.size()) + " " +
               QString::number(fi.lastModified().toMSecsSinceEpoch());
  }
  out.sort();
  return out;
}

TEST_F(DecorTest, ReadOnlyProgramFolderTakesAddedBackgroundsAndUserStylesInTheUsersFolder) {
  const QString user = testenv::Root() + "/data/album-studio/";
  QDir(user + "Backgrounds").removeRecursively();  // nothing of another test's
  const QStringList before = Snapshot(vb::AppPath());
  {
    ReadOnlyMount ro(vb::AppPath());
    if (!ro.Bound()) GTEST_SKIP() << "no bind mount here";
    ASSERT_TRUE(ro.ReadOnly());
    // A new background goes to the user's copy of the library.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    EXPECT_EQ(picture::AddBackground(picture, 1), user + "Backgrounds/A4/01.jpg");
    // The page's menu saves it as a user style.
    prompts->AnswerPopup("mnuSaveStyle");
    Click(M().frmPage(1).Widget(), QPoint(3, 3), Qt::RightButton);
    QTRY_VERIFY(testenv::ReadFile(user + "Styles2.xml").contains("TYPE=\"A4\""));
  }
  EXPECT_EQ(Snapshot(vb::AppPath()), before);
  // The user's folder holds the new background alone; the dialog lists it with the
  // supplied ones.
  EXPECT_EQ(QDir(user + "Backgrounds/A4").entryList(QDir::Files), QStringList{"01.jpg"});
  QStringList listed;
  Then<decor::frmBackground>([&](decor::frmBackground& f) {
    for (int i = 1; i <= f.IkThumb2->Count(); ++i) listed << f.IkThumb2->FileAt(i);
    Click(f.cmdCancel);
  });
  ChoosePageMenu("mnuChangeBackgrounds");
  EXPECT_TRUE(listed.contains("01.jpg")) << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.contains("White.jpg")) << listed.join(", ").toStdString();
  EXPECT_EQ(listed.count("01.jpg"), 1);
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());
}

TEST_F(DecorTest, BackgroundDialogOnTheBackOfACalendar) {
  Open("Kal");
  album::Album().CurPage = 2;
  // All pages: the backgrounds folder, where the all-pages routine takes its picture.
  Then<decor::frmBackground>([](decor::frmBackground& f) {
    EXPECT_EQ(f.IkThumb2->CacheFile(), album::GetBGPath(1) + "thumbnail.dat");
    ClickThumb(f, "Sea.jpg");
    Click(f.cmdOK);
  });
  ChoosePageMenu("mnuChangeBackgrounds");
  EXPECT_EQ(Page(1).attr("BACKGROUND"), "Sea.jpg");
  EXPECT_EQ(Page(2).attr("BACKGROUND"), "");
  EXPECT_EQ(Root("BACKGROUND"), "");

  // This page, ticked for all: the backs, from the versos folder.
  ShowPage(2);
  Then<decor::frmBackground>([this](decor::frmBackground& f) {
    EndPress();
    EXPECT_EQ(f.IkThumb2->CacheFile(), album::GetBGPath(2) + "thumbnail.dat");
    EXPECT_EQ(f.chkAll->Caption(), Texts().frmBackground_chkAllVersos_Caption);
    Tick(f.chkAll);
    ClickThumb(f, "White.jpg");
    Click(f.cmdOK);
  });
  RightPressThenChoose(M().frmPage(2).Widget(), QPoint(3, 3), "mnuChangeBackground");
  EXPECT_EQ(Page(2).attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(4).attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(3).attr("BACKGROUND"), "Sea.jpg");
}
