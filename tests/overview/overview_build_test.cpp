// The fixture albums opened into the overview and checked through the controls
// and the document.
#include <gtest/gtest.h>

#include <QAction>
#include <QPixmap>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <vector>

#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "common/shown_region.h"
#include "mainform/album_answers.h"
#include "overview/miniatures.h"
#include "overview/overview.h"
#include "overview_test_util.h"
#include "shell/album_commands.h"

using namespace ovtest;

namespace {

QString Caption(int p) {
  return M().optPage[p].Caption();
}

class OverviewBuild : public ::testing::Test {
 protected:
  void SetUp() override { FreshOverview(); }
  bool Open(const QString& name) {
    path_ = FixtureAlbum(name);
    return shell::OpenAlbumFile(path_);
  }
  vb::XmlNode Page(int p) const { return album::Album().oDOM.root().child(p - 1); }
  QString path_;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(OverviewBuild, CaptionsOfEveryProduct) {
  struct Case {
    const char* album;
    int pages;
    std::vector<std::pair<int, const char*>> captions;
  } cases[] = {
      {"TwoSidedA4", 20, {{1, "Page 1"}, {2, "Page 2"}, {20, "Page 20"}}},
      {"OneSidedA5H", 10, {{1, "Page 1"}, {3, "Page 5"}, {10, "Page 19"}}},
      {"Lux", 20, {{7, "Page 7"}}},
      {"Kal", 24, {{1, "January 1"}, {2, "January 2"}, {24, "December 2"}}},
      {"Kalp", 12, {{1, "May 2007"}, {8, "December 2007"}, {9, "January 2008"}, {12, "April 2008"}}},
      {"Card", 4, {{1, "Front 1"}, {2, "Back 1"}, {3, "Front 2"}}},
      {"Poster", 1, {{1, "Page 1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    ASSERT_TRUE(Open(c.album));
    EXPECT_EQ(M().PageCount(), c.pages);
    EXPECT_EQ(album::Product().PageCount, c.pages);
    for (auto [p, caption] : c.captions) EXPECT_EQ(Caption(p), caption) << p;
    EXPECT_EQ(album::Plan().PicFiles.size() - 1, size_t(c.pages * album::PicSlots()));
    EXPECT_EQ(album::Album().CurPage, 1);
    EXPECT_TRUE(M().optPage[1].Value());
  }
  EXPECT_TRUE(prompts_->Shown("MsgBox").size() == 1) << "only the damaged picture of the A4 album";
}

TEST_F(OverviewBuild, PictureBoxesOfTheA4Album) {
  ASSERT_TRUE(Open("TwoSidedA4"));
  auto& m = M();
  const int n = album::PicSlots();  // 16
  // Page 1: filled, empty without border, empty with border, turned.
  EXPECT_EQ(album::Plan().PicFiles[1], "01.jpg|/home/u/a.jpg");
  EXPECT_EQ(album::Plan().PicFiles[2], "");
  EXPECT_EQ(album::Plan().PicFiles[4], "02.jpg|/home/u/b.jpg");
  for (int s = 5; s <= n; ++s) EXPECT_EQ(album::Plan().PicFiles[size_t(s)], "") << s;
  EXPECT_TRUE(m.picPage.IsLoaded(1));
  EXPECT_FALSE(m.picPage[1].Picture().isNull());
  EXPECT_LE(m.picPage[1].Picture().width(), 120) << "decoded at the miniature's size";
  EXPECT_FALSE(m.shpPicPage[1].Visible()) << "filled, no border";
  EXPECT_EQ(m.shpPicPage[1].Tag(), "0.0");
  EXPECT_FALSE(m.picPage.IsLoaded(2));
  EXPECT_TRUE(m.shpPicPage[2].Visible());
  EXPECT_EQ(m.shpPicPage[2].BorderColor(), 0) << "no border: black outline";
  EXPECT_EQ(m.shpPicPage[3].BorderColor(), 0x0000FF) << "root border colour FF0000";
  EXPECT_EQ(m.shpPicPage[3].Tag(), "2.0");
  // The turned box: its frame hidden, its turned view shown and tagged.
  EXPECT_FALSE(m.frmPicPage[4].Visible());
  ASSERT_TRUE(m.frmPicPageRot.IsLoaded(4));
  EXPECT_TRUE(m.frmPicPageRot[4].Visible());
  EXPECT_EQ(m.picPageRot[4].Tag(), "30");
  EXPECT_FALSE(m.frmPicPageRot.IsLoaded(1));
  // Geometry: page units times ThumbScale, half to even.
  const float sc = album::Plan().ThumbScale;
  EXPECT_EQ(m.frmPicPage[1].Left(), vb::CLng(800.0 * sc));
  EXPECT_EQ(m.frmPicPage[1].Width(), vb::CLng(3000.0 * sc));
  EXPECT_EQ(&*m.frmPicPage[1].Container(), static_cast<vb::ContainerWidget*>(&m.frmPage[1]));
  // Page 2 with its own border; page 5's damaged picture: reported, box stays empty.
  EXPECT_EQ(m.shpPicPage[n + 1].BorderColor(), 0xFF0000);
  EXPECT_TRUE(m.picPage[4 * n + 1].Picture().isNull());
  auto boxes = prompts_->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error loading picture '" + album::Album().AlbumsDir + "TwoSidedA4/bad.jpg'.");
  EXPECT_EQ(boxes[0].style, vb::vbCritical);
  // The BORDERWIDTH default is in the document, without the change mark.
  EXPECT_EQ(Page(1).child(0).attr("BORDERWIDTH"), "0.0");
  EXPECT_TRUE(album::Album().AlbumSaved);
}

TEST_F(OverviewBuild, TextDefaultsAreWrittenAndSavedLater) {
  vb::SaveSetting(Texts().AppName, "Settings", "Font", "Arial");
  ASSERT_TRUE(Open("TwoSidedA4"));
  const vb::XmlNode text = Page(1).child(4);
  EXPECT_EQ(text.attr("FONT"), "Arial");
  EXPECT_EQ(text.attr("SIZE"), "12pt");
  EXPECT_EQ(text.attr("HALIGN"), "CENTER");
  EXPECT_EQ(text.attr("ROTATION"), "0");
  EXPECT_EQ(text.attr("UNDERLINE"), "0");
  EXPECT_FALSE(text.hasAttr("COLOR"));
  // The missing colour is reported as the use of a Null value, not as a type mismatch.
  EXPECT_TRUE(Reported().filter(QRegularExpression(":308 94$")).size() > 0)
      << Reported().join("; ").toStdString();
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(album::Album().Caption.endsWith("(changed)"));
  auto& m = M();
  const int n = album::TxtSlots();
  ASSERT_TRUE(m.txtPage.IsLoaded(1));
  EXPECT_EQ(m.txtPage[1].Tag(), "CENTER|0#Summer\r\n2007");
  EXPECT_TRUE(m.txtPage[1].Visible());
  ASSERT_TRUE(m.frmTxtPage.IsLoaded(2)) << "an empty text becomes a frame";
  EXPECT_EQ(m.frmTxtPage[2].Tag(), "CENTER|0#");
  EXPECT_FALSE(m.txtPage.IsLoaded(2));
  EXPECT_FALSE(m.frmTxtPage.IsLoaded(n + 1));
  // The next save writes the defaults.
  ASSERT_TRUE(mainform::SaveAlbum(path_));
  const QByteArray saved = testenv::ReadFile(path_);
  EXPECT_TRUE(
      saved.contains("FONT=\"Arial\" SIZE=\"12pt\" HALIGN=\"CENTER\" ROTATION=\"0\" UNDERLINE=\"0\""));
  EXPECT_TRUE(saved.contains("BORDERWIDTH=\"0.0\""));
}

TEST_F(OverviewBuild, BackgroundsMirroredOnEvenPagesOfTwoSidedAlbumsOnly) {
  ASSERT_TRUE(Open("TwoSidedA4"));
  auto& m = M();
  auto leftDarker = [&](int p) {
    const QImage img = m.frmPage[p].Picture();
    if (img.isNull()) return false;
    return qGray(img.pixel(2, img.height() / 2)) < qGray(img.pixel(img.width() - 3, img.height() / 2));
  };
  EXPECT_TRUE(leftDarker(1));
  EXPECT_FALSE(leftDarker(2)) << "own library background, even page: mirrored";
  EXPECT_TRUE(m.frmPage[3].Picture().isNull());
  EXPECT_EQ(m.frmPage[3].BackColor(), 0x80FFFF) << "paper colour FFFF80";
  EXPECT_FALSE(leftDarker(6)) << "album-wide background mirrored on even pages";
  EXPECT_TRUE(leftDarker(7));
  EXPECT_EQ(Page(4).attr("BACKGROUND"), "White.jpg") << "a missing background becomes the default";
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(m.optPage[1].ToolTipText(), "Page with content");
  EXPECT_EQ(m.optPage[6].ToolTipText(), "Empty page");

  // An album without background or paper colour shows the plain grey page, not the
  // previous album's background.
  ASSERT_TRUE(Open("OneSidedA5H"));
  for (int p : {1, 2}) {
    EXPECT_TRUE(M().frmPage[p].Picture().isNull()) << p;
    EXPECT_EQ(M().frmPage[p].BackColor(), 0xC0C0C0) << p;
  }
}

TEST_F(OverviewBuild, HolesAtTheirPlacesAndHidden) {
  struct Case {
    const char* album;
    int perPage;
    int page;
    int index;
    int left, top;
  } cases[] = {
      {"TwoSidedA4", 2, 1, 0, -1, -1}, {"OneSidedA5H", 18, 2, 0, -1, -1}, {"Lux", 36, 2, 0, -1, -1},
      {"Kal", 25, 1, 0, -1, -1},       {"Kalp", 21, 1, 20, -1, -1},       {"Card", 0, 1, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    ASSERT_TRUE(Open(c.album));
    auto& m = M();
    EXPECT_EQ(m.shpHole.Count(), 1 + c.perPage * m.PageCount());
    EXPECT_EQ(m.frmHoles.Count(), 1 + m.PageCount());
    EXPECT_FALSE(m.frmHoles[1].Visible());
    if (c.perPage == 0) continue;
    // Page p's holes are its block, tagged with its number.
    const int first = (c.page - 1) * c.perPage + 1;
    for (int i = first; i < first + c.perPage; ++i) EXPECT_EQ(m.shpHole[i].Tag(), QString::number(c.page));
    EXPECT_EQ(&*m.shpHole[first].Container(), static_cast<vb::ContainerWidget*>(&m.frmHoles[c.page]));
  }
  ASSERT_TRUE(Open("Poster"));
  EXPECT_EQ(M().shpHole.Count(), 1);
  EXPECT_EQ(M().frmHoles.Count(), 1);
}

TEST_F(OverviewBuild, TwoSidedA4HolesMirrorBetweenPages) {
  ASSERT_TRUE(Open("TwoSidedA4"));
  auto& m = M();
  const double sw = m.frmPage[1].ScaleWidth();
  EXPECT_EQ(m.shpHole[1].Width(), static_cast<float>(sw / 50));
  EXPECT_LT(m.shpHole[1].Left(), sw / 2);  // page 1: left edge
  EXPECT_GT(m.shpHole[3].Left(), sw / 2);  // page 2: right edge
  EXPECT_LT(m.shpHole[5].Left(), sw / 2);  // page 3: left again
  EXPECT_LT(m.shpHole[1].Top(), m.shpHole[2].Top());
  // DrawHoles clips the overlay to the holes and shows it.
  overview::DrawHoles(2);
  EXPECT_TRUE(m.frmHoles[2].Visible());
  EXPECT_FALSE(m.frmHoles[2].mask().isEmpty());
  EXPECT_TRUE(m.frmHoles[2].mask().contains(
      QPoint(int(m.shpHole[3].Left() / 15 + 1), int(m.shpHole[3].Top() / 15 + 1))));
  EXPECT_FALSE(m.frmHoles[2].mask().contains(QPoint(2, 2)));
}

TEST_F(OverviewBuild, HolesAreDrawnWholeAndSmoothOnAScaledScreen) {
  ASSERT_TRUE(Open("Kalp"));
  auto& m = M();
  // The hanger hole of page 1 (its 21st), made large as the page view makes it.
  vb::Shape& hole = m.shpHole[21];
  ::MoveObject(hole, 600, 300, 600, 600);  // 40 x 40 pixels at (40, 20)
  overview::DrawHoles(1);
  vb::Frame& overlay = m.frmHoles[1];
  ASSERT_TRUE(overlay.Visible());
  const QColor backdrop(10, 200, 30);  // what lies beneath the overlay
  for (const double dpr : {1.5, 2.0}) {
    SCOPED_TRACE(dpr);
    QPixmap shot(overlay.size() * dpr);
    shot.setDevicePixelRatio(dpr);
    shot.fill(backdrop);
    overlay.render(&shot, {}, {}, QWidget::DrawChildren);
    const QImage img = shot.toImage();
    // render() puts the top left corner of what it paints, the mask's bounds, at (0, 0).
    const QPoint o = overlay.mask().boundingRect().topLeft();
    auto at = [&](double x, double y) {
      return img.pixelColor(int((x - o.x()) * dpr), int((y - o.y()) * dpr));
    };
    // The ring (2 pixels wide, centre 60, 40, radius 20) is whole all round.
    int broken = 0;
    for (int deg = 0; deg < 360; deg += 10) {
      const double a = deg * M_PI / 180;
      if (qGray(at(60 + 19 * std::cos(a), 40 + 19 * std::sin(a)).rgb()) > 60) ++broken;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(at(60, 40), QColor(Qt::white));
    // Past the ring the page shows, at the corners of its square and in the pixel the
    // clipping region adds on the right and below.
    EXPECT_EQ(at(41, 21), backdrop);
    EXPECT_EQ(at(76, 56), backdrop);
    EXPECT_EQ(at(80.5, 40), backdrop);
    // The edge is drawn with antialiasing: a pixel on it lies between ring and page.
    const QColor edge = at(60 + 20 * std::cos(M_PI / 4), 40 + 20 * std::sin(M_PI / 4));
    EXPECT_NE(edge, backdrop);
    EXPECT_GT(edge.green(), 0);
  }
}

TEST_F(OverviewBuild, CalendarGridUnderTheBoxes) {
  ASSERT_TRUE(Open("Kalp"));
  auto& m = M();
  EXPECT_EQ(m.fpicPage.Count(), 1 + 37);
  EXPECT_EQ(m.ftxtPage.Count(), 1 + 45);
  EXPECT_TRUE(m.fpicPage[1].Visible());
  EXPECT_EQ(m.fpicPage[1].BorderStyle(), 1) << "an empty cell is outlined";
  EXPECT_EQ(m.ftxtPage[1].Caption(), "Mo");
  EXPECT_TRUE(m.ftxtPage[1].Visible());
  EXPECT_EQ(m.ftxtPage[1].BackStyle(), 0);
  EXPECT_FALSE(m.ftxtPage[8].Visible()) << "an empty day cell stays hidden";
  EXPECT_EQ(m.ftxtPage[10].Caption(), "1");
  EXPECT_EQ(m.ftxtPage[10].Alignment(), vb::vbRightJustify);
  EXPECT_EQ(m.ftxtPage[1].Alignment(), vb::vbCenter) << "no HALIGN: centred";
  EXPECT_EQ(m.ftxtPage[45].Caption(), "May & more");
  EXPECT_TRUE(m.ftxtPage[45].Font().Bold);
  EXPECT_EQ(m.ftxtPage[45].ForeColor(), 0x000080);
  // Light-weight grid elements lie beneath the picture box's frame.
  EXPECT_TRUE(m.frmPicPage[1].Visible());
  EXPECT_EQ(album::Album().StartMonth, "5");
  EXPECT_EQ(album::Album().StartYear, "2007");
}

TEST_F(OverviewBuild, MenusAndToolbarEnabledAfterTheBuild) {
  struct Case {
    const char* album;
    bool changePages;
  } cases[] = {{"TwoSidedA4", true}, {"Lux", true},   {"Kalp", false},
               {"Kal", false},       {"Card", false}, {"Poster", false}};
  auto& w = mainform::Form();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    ASSERT_TRUE(Open(c.album));
    for (const char* name : {"mnuFirst", "mnuSave", "mnuClose", "mnuOrder", "mnuBatch2"}) {
      ASSERT_TRUE(w.mnu(name)) << name;
      EXPECT_TRUE(w.mnu(name)->isEnabled()) << name;
    }
    ASSERT_TRUE(w.mnu("mnuChangePages"));
    EXPECT_EQ(w.mnu("mnuChangePages")->isEnabled(), c.changePages);
    for (int i : {4, 6, 7, 10, 11}) {
      ASSERT_TRUE(w.ToolButton(i)) << i;
      EXPECT_TRUE(w.ToolButton(i)->isEnabled()) << i;
    }
    EXPECT_TRUE(w.picSlidePage->isVisibleTo(w.picPages));
  }
}

TEST_F(OverviewBuild, DrawHolesShowsOnlyOverlaysWithHoles) {
  struct Case {
    const char* album;
    int page;
    bool shown;
  } cases[] = {{"Lux", 3, true}, {"Card", 2, false}, {"Kalp", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    ASSERT_TRUE(Open(c.album));
    Reported().clear();
    overview::DrawHoles(c.page);
    if (c.page > 0) {
      EXPECT_EQ(M().frmHoles[c.page].Visible(), c.shown);
    }
    for (int p = 1; p <= M().PageCount(); ++p) {
      if (p != c.page) {
        EXPECT_FALSE(M().frmHoles[p].Visible()) << p;
      }
    }
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
  }
  ASSERT_TRUE(Open("Poster"));  // no overlay at all: nothing to do, nothing reported
  Reported().clear();
  overview::DrawHoles(1);
  EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(OverviewBuild, DrawnTextBoxTakesItsFontColoursAndShape) {
  ASSERT_TRUE(Open("OneSidedA5H"));  // page 3: white, right-aligned text
  const int s = 2 * album::TxtSlots() + 1;
  ASSERT_TRUE(M().txtPage.IsLoaded(s));
  vb::PictureBox& b = M().txtPage[s];
  EXPECT_EQ(b.Tag(), "RIGHT|0#Page three");
  EXPECT_EQ(b.ForeColor(), 0xFFFFFF);
  EXPECT_EQ(b.BackColor(), vb::vbBlack) << "white text on black, so its pixels can be told apart";
  // 12 points keep the share of the box they have in print.
  const double expected = 12.0 * b.Width() / (5000.0 * float(214 * 56.7f) / 7886);
  EXPECT_NEAR(b.Font().Size, expected, 1e-3);
  EXPECT_EQ(b.Font().Name, "Times New Roman");
  const QRegion shown = testshape::ShownRegion(&b);
  EXPECT_FALSE(shown.isEmpty()) << "clipped to its text";
  EXPECT_LT(shown.boundingRect().width() * shown.boundingRect().height(), b.width() * b.height());
}

// Reopening takes the miniatures of the album's pictures from the folder's cache file:
// only what changed is decoded again, and a damaged cache file costs decoding, not the
// album. Every open also reads the program folder's backgrounds (the album's, page 2's
// and the default one for page 4's missing one) and tries the damaged picture again
// (4 reads); the album's three pictures are the rest.
TEST_F(OverviewBuild, ReopeningDecodesOnlyWhatChanged) {
  ASSERT_TRUE(Open("TwoSidedA4"));
  const QString dir = QFileInfo(path_).absolutePath() + "/";
  auto reopen = [&] {
    const long long before = imaging::PictureFileDecodes();
    EXPECT_TRUE(shell::OpenAlbumFile(path_));
    EXPECT_EQ(M().PageCount(), 20);
    return imaging::PictureFileDecodes() - before;
  };
  EXPECT_EQ(reopen(), 4) << "unchanged";
  auto redAtRight = [] {
    const QImage shown = M().picPage[1].Picture();
    return qRed(shown.pixel(shown.width() - 2, shown.height() / 2));
  };
  EXPECT_NEAR(redAtRight(), 200, 4) << "the cached miniature is the picture's";

  // A changed picture file: that one again, with its new content.
  WriteJpeg(dir + "01.jpg", 600, 400, QColor(40, 60, 200));
  EXPECT_EQ(reopen(), 5);
  EXPECT_NEAR(redAtRight(), 40, 4);
  EXPECT_EQ(reopen(), 4);

  // A resized box: that one again.
  album::Album().oDOM.root().child(1).child(0).setAttr("WIDTH", "2600");
  ASSERT_TRUE(mainform::SaveAlbum(path_));
  EXPECT_EQ(reopen(), 5);
  EXPECT_EQ(reopen(), 4);

  // A damaged cache file: everything again, and a sound cache file after it.
  for (const QByteArray& damage : {QByteArray("ASTHUMBS\0\0\0\x01", 12), QByteArray(5000, '\xff')}) {
    testenv::WriteFile(overview::FolderCacheFile(dir, overview::kMiniatureCacheName), damage);
    EXPECT_EQ(reopen(), 7);
    EXPECT_EQ(reopen(), 4);
  }
}

// An open that fails midway (a page's control cannot be loaded) stops its decodes before
// the album's cache closes: no decode goes on for no album, and nothing of its pictures
// is held after it. Each decode here waits a little, so that most are still to come when
// the build fails at page 2.
TEST_F(OverviewBuild, AnOpenThatFailsMidwayHoldsNothingOfItsPictures) {
  const QString dir = testenv::NewDir("failed-open") + "/Failed/";
  QByteArray xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"20A4\" "
      "ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  for (int p = 1; p <= 20; ++p) {
    xml += QString("<PAGE NR=\"%1\" BACKGROUND=\"\">").arg(p).toUtf8();
    for (int b = 1; b <= 2; ++b) {
      const QString file = QString("p%1b%2.jpg").arg(p).arg(b);
      WriteJpeg(dir + file, 600, 400, QColor(10 * p, 40 * b, 90));
      xml +=
          QString("<PICTURE LEFT=\"%1\" TOP=\"400\" WIDTH=\"3000\" HEIGHT=\"2000\" FILE=\"%2\" SOURCE=\"\"/>")
              .arg(800 + 4000 * (b - 1))
              .arg(file)
              .toUtf8();
    }
    xml += "</PAGE>";
  }
  testenv::WriteFile(dir + "Failed.aml", xml + "</ALBUM>");

  overview::SetMiniatureOrderObserver([](const QString&) {
    if (QThread::currentThread() != qApp->thread()) QThread::msleep(20);
  });
  // Page 2's slot is taken when the build comes to it.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!overview::Building() || !M().optPage.IsLoaded(1) || M().optPage.IsLoaded(2)) return;
    M().optPage.Load(2);
    poll.stop();
  });
  poll.start(0);
  const bool opened = shell::OpenAlbumFile(dir + "Failed.aml");
  poll.stop();
  overview::SetMiniatureOrderObserver({});
  EXPECT_FALSE(opened);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(imaging::Pictures().Folder(), "");
  EXPECT_EQ(imaging::Reduced().Count(), 0);
  EXPECT_EQ(imaging::Reduced().Bytes(), 0);
  EXPECT_EQ(imaging::Shown().Bytes(), 0);
}

// An album opens page by page while its pictures are decoded: the decodes go in page
// order, each page's background with its pictures, so the pages the overview shows at
// its top are complete first and the page loop never waits for a later page. Before,
// every background came after the last page's pictures.
TEST_F(OverviewBuild, PicturesAreDecodedPageByPageWithEachPagesBackground) {
  const QString dir = testenv::NewDir("decode-order") + "/Order/";
  QByteArray xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"10A4\" "
      "ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  const char* backgrounds[] = {"Sea.jpg", "Sea.jpg", "", "", "b5.jpg", "", "", "", "", "", "", "b5.jpg"};
  for (int p = 1; p <= 12; ++p) {
    xml += QString("<PAGE NR=\"%1\" BACKGROUND=\"%2\">").arg(p).arg(backgrounds[p - 1]).toUtf8();
    for (const char* k : p == 3 ? std::vector<const char*>{"a", "b"} : std::vector<const char*>{""}) {
      const QString file = QString("%1%2.jpg").arg(p, 2, 10, QChar('0')).arg(k);
      WriteJpeg(dir + file, 300, 200, QColor(20 * p, 100, 50));
      xml += QString(
                 "<PICTURE LEFT=\"800\" TOP=\"400\" WIDTH=\"3000\" HEIGHT=\"2000\" FILE=\"%1\" SOURCE=\"\"/>")
                 .arg(file)
                 .toUtf8();
    }
    xml += "</PAGE>";
  }
  testenv::WriteFile(dir + "Order.aml", xml + "</ALBUM>");
  WriteJpeg(dir + "b5.jpg", 300, 200, QColor(10, 10, 200));

  QStringList order;
  overview::SetMiniatureOrderObserver([&](const QString& path) { order << QFileInfo(path).fileName(); });
  const bool opened = shell::OpenAlbumFile(dir + "Order.aml");
  overview::SetMiniatureOrderObserver({});
  ASSERT_TRUE(opened);
  EXPECT_EQ(order,
            QStringList({"Sea.jpg", "01.jpg", "02.jpg", "03a.jpg", "03b.jpg", "04.jpg", "b5.jpg", "05.jpg",
                         "06.jpg", "07.jpg", "08.jpg", "09.jpg", "10.jpg", "11.jpg", "12.jpg"}));
  EXPECT_EQ(M().PageCount(), 12);
  const int last = 11 * album::PicSlots() + 1;
  ASSERT_TRUE(M().picPage.IsLoaded(last));
  EXPECT_FALSE(M().picPage[last].Picture().isNull());
  EXPECT_FALSE(M().frmPage[12].Picture().isNull()) << "page 12 shows the background decoded for page 5";
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
}
