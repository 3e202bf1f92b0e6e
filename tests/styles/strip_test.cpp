// The style thumbnails in a strip: slot maxima, captions, boxes, turned boxes, the grid
// with its scroll bar, unloading, and the standard-style dialog.

#include <QFile>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "common/test_env.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/frm_style_standard.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"

using namespace styles;

namespace {

// A strip in a pane of its own, like the main window's.
struct TestPane {
  TestPane(int w, int h) {
    pane = std::make_unique<vb::ContainerWidget>();
    pane->ScaleMode(vb::vbPixels);
    pane->resize(w, h);
    sheet = new vb::ContainerWidget(pane.get());
    sheet->ScaleMode(vb::vbPixels);
    bar = new QScrollBar(Qt::Vertical, pane.get());
    bar->setGeometry(w - 14, 0, 14, h);
    strip = std::make_unique<StyleStrip>(pane.get(), sheet, bar);
  }
  ~TestPane() {
    strip.reset();
    pane.reset();
  }
  std::unique_ptr<vb::ContainerWidget> pane;
  vb::ContainerWidget* sheet;
  QScrollBar* bar;
  std::unique_ptr<StyleStrip> strip;
};

void WriteLibrary(const QString& styles2) {
  testenv::WriteFile(vb::ProgramFile("Styles2.xml"), styles2.toUtf8());
  testenv::WriteFile(vb::ProgramFile("Styles.xml"), "<STYLES/>");
}

// A product with round numbers: a page 1440 units wide shows at one twip per unit.
void OpenProduct(const QString& pageType, const QString& cover = "") {
  album::Album().PageType = pageType;
  album::Album().CoverType = cover;
  album::DecodeProduct(pageType, cover, album::Product());
  album::ProductSpecs& p = album::Product();
  p.PageWidthUnits = 1440;
  p.PrintWidthMM = 300;
  p.PrintHeightMM = 150;
  p.BindMarginUnits = 400;
}

struct Reports {
  Reports() {
    vb::SetErrorReporter([this](const vb::VbError&, const QString& proc, int) { procs << proc; });
  }
  ~Reports() { vb::SetErrorReporter(nullptr); }
  QStringList procs;
};

const char* kLibrary =
    "<STYLES><FIXED_STYLE TYPE=\"A4\"><FIXED_PICTURE/></FIXED_STYLE>"
    "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"1000\" HEIGHT=\"1000\"/>"
    "<TEXT LEFT=\"100\" TOP=\"100\" WIDTH=\"200\" HEIGHT=\"200\" ROTATION=\"90\"/></STYLE>"
    "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"-400\" TOP=\"0\" WIDTH=\"1000\" HEIGHT=\"1000\"/></STYLE>"
    "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"2232\" HEIGHT=\"1866\" ROTATION=\"30\" "
    "WIDTH2=\"2000\" HEIGHT2=\"1000\"/><PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"30\" HEIGHT=\"30\" "
    "ROTATION=\"abc\"/>"
    "</STYLE></STYLES>";

}  // namespace

TEST(StyleStrip, SlotMaximaAfterOpeningEachProduct) {
  vb::ScopedScriptedPrompts prompts;
  struct Case {
    const char* pageType;
    int pic, txt;
  } cases[] = {{"KALP", 45, 93},    {"KAL", 8, 93},   {"POSTER", 64, 64},
               {"POSTERP", 64, 64}, {"20A4", 16, 16}, {"20A4P", 16, 16},
               {"40LUX", 24, 24},   {"20A5", 8, 8},   {"CRD1", 8, 8}};
  TestPane p(240, 300);
  WriteLibrary("<STYLES/>");
  for (const auto& c : cases) {
    OpenProduct(c.pageType);
    CreateStyleThumbs(*p.strip);
    EXPECT_EQ(album::PicSlots(), c.pic) << c.pageType;
    EXPECT_EQ(album::TxtSlots(), c.txt) << c.pageType;
  }
  EXPECT_EQ(p.strip->optStyle.Count(), 1);
  EXPECT_TRUE(p.sheet->isVisibleTo(p.pane.get()));
}

TEST(StyleStrip, ThumbnailsOfALibrary) {
  vb::ScopedScriptedPrompts prompts;
  Reports reports;
  testenv::CopyData("dummy.bmp");
  Texts().modGlobal_sStyle = "Style";
  OpenProduct("20A4", "P");
  WriteLibrary(kLibrary);
  TestPane p(240, 300);
  StyleStrip& s = *p.strip;
  CreateStyleThumbs(s);

  EXPECT_FLOAT_EQ(album::Plan().ThumbScale, 1.0f);
  EXPECT_EQ(s.frmStyle.Template()->Height(), 48);  // the page's proportions
  EXPECT_EQ(s.optStyle.Template()->Height(), 76);
  ASSERT_EQ(s.optStyle.Count(), 4);  // the grid entry takes no button
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(s.optStyle[n].Caption(), QString("Style %1").arg(n));
    EXPECT_FALSE(s.optStyle[n].Picture().isNull());
    EXPECT_TRUE(s.optStyle[n].Visible());
    EXPECT_FALSE(s.frmStyle[n].Enabled());
  }
  ASSERT_EQ(s.frmPicStyle.Count(), 5);
  ASSERT_EQ(s.frmTxtStyle.Count(), 2);

  // Half the margin without a negative LEFT, the whole margin with one.
  EXPECT_EQ(s.frmPicStyle[1].Container(), &s.frmStyle[1]);
  EXPECT_EQ(s.frmPicStyle[1].Left(), 200);
  EXPECT_EQ(s.frmPicStyle[2].Left(), 0);
  EXPECT_EQ(s.frmPicStyle[2].Container(), &s.frmStyle[2]);
  // A turned text is shown as an unrotated white box with a one-pixel outline.
  const vb::Frame& txt = s.frmTxtStyle[1];
  EXPECT_EQ(QRectF(txt.Left(), txt.Top(), txt.Width(), txt.Height()), QRectF(300, 100, 200, 200));
  EXPECT_EQ(s.linTxtStyleRightBorder[1].X1(), 185);
  EXPECT_EQ(s.linTxtStyleRightBorder[1].BorderWidth(), 1);

  // The turned picture is clipped to its shape and outlined two pixels wide.
  const vb::Frame& turned = s.frmPicStyle[3];
  EXPECT_FALSE(turned.Widget()->mask().isEmpty());
  const vb::Line& top = s.linPicStyleTopBorder[3];
  EXPECT_EQ(QLineF(top.X1(), top.Y1(), top.X2(), top.Y2()), QLineF(0, 1005, 1725, 0));
  EXPECT_EQ(top.BorderWidth(), 2);
  // A rotation that is no number is reported and the box shown unrotated.
  EXPECT_TRUE(s.frmPicStyle[4].Widget()->mask().isEmpty());
  EXPECT_EQ(s.linPicStyleBottomBorder[4].BorderWidth(), 1);
  EXPECT_TRUE(s.frmPicStyle[4].Visible());
  EXPECT_TRUE(reports.procs.contains("modGlobal:CreateStyleThumbs"));

  // Building again replaces the thumbnails; without dummy.bmp the buttons keep their captions.
  QFile::remove(vb::ProgramFile("dummy.bmp"));
  CreateStyleThumbs(s);
  EXPECT_EQ(s.optStyle.Count(), 4);
  EXPECT_EQ(s.frmPicStyle.Count(), 5);
  EXPECT_TRUE(s.optStyle[2].Picture().isNull());
  EXPECT_EQ(s.optStyle[2].Caption(), "Style 2");

  UnloadStyles(s);
  for (int c : {s.optStyle.Count(), s.frmStyle.Count(), s.frmPicStyle.Count(), s.frmTxtStyle.Count(),
                s.linPicStyleLeftBorder.Count(), s.linTxtStyleBottomBorder.Count()})
    EXPECT_EQ(c, 1);
  UnloadStyles(s);  // nothing left to unload
}

TEST(StyleStrip, GridFollowsThePane) {
  vb::ScopedScriptedPrompts prompts;
  OpenProduct("20A4", "P");
  WriteLibrary(kLibrary);
  TestPane p(240, 300);
  StyleStrip& s = *p.strip;
  CreateStyleThumbs(s);
  ArrangeStyles(s);
  // Two columns of 108 x 76 buttons.
  EXPECT_EQ(QPointF(s.optStyle[2].Left(), s.optStyle[2].Top()), QPointF(108, 0));
  EXPECT_EQ(QPointF(s.optStyle[3].Left(), s.optStyle[3].Top()), QPointF(0, 76));
  EXPECT_EQ(QPointF(s.frmStyle[3].Left(), s.frmStyle[3].Top()), QPointF(6, 83));
  EXPECT_EQ(p.sheet->size(), QSize(216, 152));
  EXPECT_FALSE(p.bar->isEnabled());
  EXPECT_EQ(p.bar->maximum(), 0);

  // A narrower, lower pane: one column that scrolls.
  p.pane->resize(130, 100);
  ArrangeStyles(s);
  EXPECT_EQ(QPointF(s.optStyle[2].Left(), s.optStyle[2].Top()), QPointF(0, 76));
  EXPECT_EQ(p.sheet->size(), QSize(108, 228));
  EXPECT_TRUE(p.bar->isEnabled());
  EXPECT_EQ(p.bar->maximum(), 128);
  EXPECT_EQ(p.bar->singleStep(), 76);
  EXPECT_EQ(p.bar->pageStep(), 100);
  p.bar->setValue(128);
  EXPECT_EQ(p.sheet->y(), -128);

  // Too narrow for one button: nothing moves, the scroll bar keeps its settings.
  p.pane->resize(100, 100);
  ArrangeStyles(s);
  EXPECT_EQ(p.bar->maximum(), 128);
  EXPECT_EQ(s.optStyle[2].Top(), 76);
}

TEST(StyleStrip, StandardStyleDialog) {
  vb::ScopedScriptedPrompts prompts;
  OpenProduct("20A4", "P");
  album::Product().PageCount = 4;
  album::Product().VersoFolder = "";
  WriteLibrary(kLibrary);
  auto openAlbum = [] {
    album::Album().oDOM.loadXml(
        "<ALBUM><PAGE NR=\"1\"/><PAGE NR=\"2\"><TEXT LEFT=\"0\">mine</TEXT></PAGE><PAGE NR=\"3\"/>"
        "<PAGE NR=\"4\"/></ALBUM>");
  };
  auto styled = [] {
    QStringList out;
    for (const vb::XmlNode& page : album::Album().oDOM.root().children())
      out << QString::number(page.children("PICTURE").size());
    return out.join(",");
  };

  {  // OK with nothing selected only closes.
    openAlbum();
    vb::FormRef<frmStyleStandard> dlg;
    ASSERT_EQ(dlg->strip->optStyle.Count(), 4);
    dlg->cmdOK_Click();
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(styled(), "0,0,0,0");
  }
  {  // Cancel after choosing a style changes nothing.
    openAlbum();
    vb::FormRef<frmStyleStandard> dlg;
    dlg->strip->optStyle[3].Value(true);
    dlg->cmdCancel_Click();
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(styled(), "0,0,0,0");
  }
  {  // OK applies the chosen style to the pages without content.
    openAlbum();
    vb::FormRef<frmStyleStandard> dlg;
    dlg->strip->optStyle[3].Value(true);
    dlg->cmdOK_Click();
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(styled(), "2,0,2,2");
  }
  {  // A double-click applies that style at once.
    openAlbum();
    vb::FormRef<frmStyleStandard> dlg;
    dlg->optStyle_DblClick(2);
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(styled(), "1,0,1,1");
  }
}

TEST(StyleStrip, MainWindowStrip) {
  vb::ScopedScriptedPrompts prompts;
  OpenProduct("20A4", "P");
  WriteLibrary(kLibrary);
  StyleStrip& s = MainStrip();
  EXPECT_EQ(&MainStrip(), &s);
  CreateStyleThumbs(s);
  ArrangeStyles(s);
  ASSERT_EQ(s.optStyle.Count(), 4);
  EXPECT_EQ(s.optStyle[1].Widget()->parentWidget(), s.picSlideStyle.data());
  EXPECT_EQ(s.picSlideStyle->parentWidget(), s.picStyles.data());
  UnloadStyles(s);
  EXPECT_EQ(s.optStyle.Count(), 1);
}
