// Checks of the supplied library: the style library fits every product's pages and
// maxima, the calendar grid has the shape the program numbers, and every folder,
// picture, icon and guide page the program opens is there.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "album/product_table.h"

namespace {

// Root of the supplied data folder, taken from the ALBUM_DATA_DIR build definition; every path the
// tests below open is built from it.
const QString kData = QString(ALBUM_DATA_DIR);

// One style key: a page-type code (and cover) that selects it, and the per-page maxima.
struct StyleKey {
  // key is matched against each Styles.xml entry's TYPE attribute, while pageType and cover are
  // what DecodeProduct receives.
  QString key, pageType, cover;
  // Upper bounds on the PICTURE and TEXT boxes counted in any one style of this key.
  int maxPictures, maxTexts;
};

const std::vector<StyleKey>& StyleKeys() {
  // Built once on first call and returned by reference, so the tests can iterate and search it
  // repeatedly; the first style test also demands at least three styles for each of these 16 keys.
  static const std::vector<StyleKey> keys = {
      {"A4", "20A4", "P", 16, 16},        {"A4P", "20A4P", "H", 16, 16}, {"A5", "20A5", "P", 8, 8},
      {"A5H", "20A5", "H", 8, 8},         {"LUX", "20LUX", "H", 24, 24}, {"KAL", "KAL", "", 8, 93},
      {"KALP", "KALP", "", 36, 93},       {"CRD1", "CRD1", "", 8, 8},    {"CRD2", "CRD2", "", 8, 8},
      {"CRD3", "CRD3", "", 8, 8},         {"K1", "K1", "", 8, 8},        {"K2", "K2", "", 8, 8},
      {"CM1", "CM1", "", 8, 8},           {"CM2", "CM2", "", 8, 8},      {"POSTER", "POSTER", "", 64, 64},
      {"POSTERP", "POSTERP", "", 64, 64},
  };
  return keys;
}

album::ProductSpecs Decode(const StyleKey& k) {
  // Fills a default-constructed ProductSpecs from the key's page-type code and cover; the tests
  // read page sizes, binding margin, print size and folders from it.
  album::ProductSpecs specs;
  album::DecodeProduct(k.pageType, k.cover, specs);
  return specs;
}

// Albums take the binding margin on their boxes; calendars, cards and posters do not.
bool TakesMargin(const StyleKey& k, const album::ProductSpecs& s) {
  // The page-type check leaves out KAL and KALP even when their decoded format would otherwise
  // match.
  return (s.AlbumFormat.contains("A4") || s.AlbumFormat == "A5" || s.AlbumFormat == "LUX") &&
         !k.pageType.contains("KAL");
}

int Int(const pugi::xml_node& n, const char* name, bool* ok) {
  // A missing or non-numeric attribute yields 0 and clears *ok, while a good parse leaves *ok
  // untouched, so several calls can share one flag that ends false if any of them failed.
  bool good = false;
  const int v = QString::fromUtf8(n.attribute(name).value()).toInt(&good);
  if (!good) *ok = false;
  return v;
}

struct Rect {
  int left, top, width, height;
};

pugi::xml_document LoadStyles() {
  pugi::xml_document doc;
  // A failed parse is a non-fatal failure carrying the parser's message; the empty document is
  // still returned, so callers then find no STYLES root.
  const pugi::xml_parse_result r = doc.load_file((kData + "/Styles.xml").toUtf8().constData());
  EXPECT_TRUE(r) << r.description();
  return doc;
}

QString Describe(const pugi::xml_node& n) {
  // Renders a node as its opening tag with all attributes in document order, e.g. <PICTURE
  // LEFT="10" TOP="20">; used in failure messages and as the text by which styles are compared.
  QString s = QString("<%1").arg(n.name());
  for (const pugi::xml_attribute& a : n.attributes()) s += QString(" %1=\"%2\"").arg(a.name(), a.value());
  return s + ">";
}

}  // namespace

TEST(StyleLibrary, EveryStyleFitsItsProductsPagesAndMaxima) {
  const pugi::xml_document doc = LoadStyles();
  const pugi::xml_node root = doc.child("STYLES");
  ASSERT_TRUE(root);
  std::map<QString, std::vector<QString>> stylesOf;  // key -> each style's boxes as text
  QSet<QString> keys;
  for (const StyleKey& k : StyleKeys()) keys.insert(k.key);
  const QSet<QString> geometry = {"LEFT", "TOP", "WIDTH", "HEIGHT"};
  const QSet<QString> turn = {"ROTATION", "WIDTH2", "HEIGHT2"};

  for (const pugi::xml_node& entry : root.children()) {
    const QString type = entry.attribute("TYPE").value();
    // Every child of STYLES, not only STYLE, must carry a known TYPE; other elements such as the
    // calendar's FIXED_STYLE are then skipped on the next line.
    ASSERT_TRUE(keys.contains(type)) << Describe(entry).toStdString();
    if (QString(entry.name()) != "STYLE") continue;
    const StyleKey& k =
        *std::find_if(StyleKeys().begin(), StyleKeys().end(), [&](auto& s) { return s.key == type; });
    const album::ProductSpecs product = Decode(k);
    ASSERT_GT(product.PageWidthUnits, 0) << type.toStdString();
    const bool margin = TakesMargin(k, product);
    bool negativeLeft = false;
    int pictures = 0, texts = 0;
    QString boxes;
    // A first pass only learns whether any box of this style has a negative LEFT, since that
    // changes how the margin is applied to every box in the second pass.
    for (const pugi::xml_node& box : entry.children())
      if (QString(box.attribute("LEFT").value()).toInt() < 0) negativeLeft = true;
    for (const pugi::xml_node& box : entry.children()) {
      // The style number is one-based and counts styles already stored for this key, so it names
      // the style by its order in the file.
      const std::string where = type.toStdString() + " style " + std::to_string(stylesOf[type].size() + 1) +
                                ": " + Describe(box).toStdString();
      const QString name = box.name();
      ASSERT_TRUE(name == "PICTURE" || name == "TEXT") << where;
      (name == "PICTURE" ? pictures : texts)++;
      // Styles that differ only in attribute order give different text and so are not counted as
      // duplicates.
      boxes += Describe(box);
      // Only geometry: a style box carries no picture, text or border of a page box.
      for (const pugi::xml_attribute& a : box.attributes())
        EXPECT_TRUE(geometry.contains(a.name()) || (turn.contains(a.name()))) << where;
      bool ok = true;
      const Rect r{Int(box, "LEFT", &ok), Int(box, "TOP", &ok), Int(box, "WIDTH", &ok),
                   Int(box, "HEIGHT", &ok)};
      // The four Int calls share ok, so this stops the test if any of LEFT, TOP, WIDTH or HEIGHT
      // was missing or non-numeric.
      ASSERT_TRUE(ok) << where;
      EXPECT_GT(r.width, 0) << where;
      EXPECT_GT(r.height, 0) << where;
      // An A4 box at -811 would make the program drop the whole style.
      if (type == "A4") {
        EXPECT_NE(QString(box.attribute("LEFT").value()), "-811") << where;
      }
      // Placed on an odd and on an even page, the box stays on the page.
      for (int page : {1, 2}) {
        // Page 1 always gets the binding margin when the product takes one; page 2 gets it only
        // when the style has a negative LEFT. Example: with a margin of 50, LEFT -30 is checked at
        // 20 on both pages, while a style without negative boxes is checked at its raw LEFT on
        // page 2.
        const int shift = margin && (page == 1 || negativeLeft) ? product.BindMarginUnits : 0;
        EXPECT_GE(r.left + shift, 0) << where << " page " << page;
        EXPECT_LE(r.left + shift + r.width, product.PageWidthUnits) << where << " page " << page;
      }
      EXPECT_GE(r.top, 0) << where;
      EXPECT_LE(r.top + r.height, product.PageHeightUnits) << where;
      // A missing ROTATION parses as 0 and counts as unturned.
      const int rotation = QString(box.attribute("ROTATION").value()).toInt();
      if (name == "TEXT") {
        EXPECT_EQ(rotation % 90, 0) << where;
      } else if (rotation % 90 != 0) {
        // A turned picture: its bounding box holds the turned rectangle.
        const int w2 = Int(box, "WIDTH2", &ok), h2 = Int(box, "HEIGHT2", &ok);
        ASSERT_TRUE(ok) << where;
        // A w2 by h2 rectangle turned by angle a spans w2|cos a| + h2|sin a| across and w2|sin a|
        // + h2|cos a| down; e.g. 100 by 50 at 30 degrees needs about 111.6 by 93.3. One unit of
        // slack absorbs rounding.
        const double a = rotation * M_PI / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        EXPECT_LE(w2 * c + h2 * s, r.width + 1.0) << where;
        EXPECT_LE(w2 * s + h2 * c, r.height + 1.0) << where;
      }
    }
    EXPECT_LE(pictures, k.maxPictures) << type.toStdString();
    EXPECT_LE(texts, k.maxTexts) << type.toStdString();
    EXPECT_GT(pictures + texts, 0) << type.toStdString();
    // Stored even when a check above failed non-fatally, so the count and duplicate checks below
    // still see every style.
    stylesOf[type].push_back(boxes);
  }
  for (const StyleKey& k : StyleKeys()) {
    const std::vector<QString>& styles = stylesOf[k.key];
    // Keys with no STYLE entry get an empty vector from operator[] and fail here.
    EXPECT_GE(styles.size(), 3u) << k.key.toStdString();
    // Two equal styles would show the same layout twice.
    EXPECT_EQ(QSet<QString>(styles.begin(), styles.end()).size(), static_cast<qsizetype>(styles.size()))
        << k.key.toStdString();
  }
}

TEST(StyleLibrary, CalendarGridHasTheNumberedShape) {
  const pugi::xml_document doc = LoadStyles();
  const pugi::xml_node root = doc.child("STYLES");
  std::vector<pugi::xml_node> grids;
  for (const pugi::xml_node& e : root.children("FIXED_STYLE")) grids.push_back(e);
  // Only FIXED_STYLE children are gathered; the fixed calendar grid must be the single one.
  ASSERT_EQ(grids.size(), 1u);
  const pugi::xml_node grid = grids.front();
  EXPECT_STREQ(grid.attribute("TYPE").value(), "KALP");
  // The maxima do not matter here, so zeros are passed and only the decoded page size is used.
  const album::ProductSpecs product = Decode({"KALP", "KALP", "", 0, 0});

  std::vector<Rect> pictures, cells;
  bool ok = true;
  for (const pugi::xml_node& c : grid.children()) {
    const Rect r{Int(c, "LEFT", &ok), Int(c, "TOP", &ok), Int(c, "WIDTH", &ok), Int(c, "HEIGHT", &ok)};
    const std::string where = Describe(c).toStdString();
    ASSERT_TRUE(ok) << where;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= product.PageWidthUnits &&
                r.top + r.height <= product.PageHeightUnits)
        << where;
    if (QString(c.name()) == "FIXED_PICTURE") {
      pictures.push_back(r);
    } else {
      ASSERT_STREQ(c.name(), "FIXED_TEXT");
      // SIZE must be a positive whole number followed by pt, e.g. "12pt"; "0pt" and "12 pt" fail.
      EXPECT_TRUE(QRegularExpression("^[1-9][0-9]*pt$").match(c.attribute("SIZE").value()).hasMatch())
          << where;
      const QString color = c.attribute("COLOR").value();
      // COLOR may be absent or six uppercase hex digits; lowercase hex is rejected.
      EXPECT_TRUE(color.isEmpty() || QRegularExpression("^[0-9A-F]{6}$").match(color).hasMatch()) << where;
      cells.push_back(r);
    }
  }
  // The page model counts on 37 fixed pictures and 45 fixed texts a page.
  ASSERT_EQ(pictures.size(), 37u);
  ASSERT_EQ(cells.size(), 45u);
  // Cells 1-7: one row of weekday headings, Monday first, left to right.
  for (int c = 1; c < 7; ++c) {
    // Each heading is compared with its left neighbour: equal tops and strictly growing lefts make
    // one ordered row.
    EXPECT_EQ(cells[c].top, cells[0].top);
    EXPECT_GT(cells[c].left, cells[c - 1].left);
  }
  // Cells 8-44: day cells in reading order, seven a row under their weekday; the k-th
  // fixed picture lies in the k-th day cell.
  for (int k = 0; k < 37; ++k) {
    const Rect& day = cells[7 + k];
    // Example: k = 9 gives row 1, col 2, so cells[16], reported as day cell 17, must sit under
    // heading 2, below cells[9] and level with cells[15].
    const int row = k / 7, col = k % 7;
    EXPECT_EQ(day.left, cells[col].left) << "day cell " << k + 8;
    EXPECT_GT(day.top, cells[0].top) << "day cell " << k + 8;
    if (row > 0) {
      EXPECT_GT(day.top, cells[7 + k - 7].top) << "day cell " << k + 8;
    }
    if (col > 0) {
      EXPECT_EQ(day.top, cells[7 + k - 1].top) << "day cell " << k + 8;
    }
    const Rect& pic = pictures[k];
    // The picture's rectangle must lie wholly inside its day cell, edges allowed to touch.
    EXPECT_TRUE(pic.left >= day.left && pic.top >= day.top && pic.left + pic.width <= day.left + day.width &&
                pic.top + pic.height <= day.top + day.height)
        << "fixed picture " << k + 1;
  }
  // The month styles keep their boxes clear of the grid.
  int gridTop = product.PageHeightUnits;
  // Starting from the page height, the minimum over all 45 cells gives the highest top in the
  // grid.
  for (const Rect& r : cells) gridTop = std::min(gridTop, r.top);
  for (const pugi::xml_node& style : root.children("STYLE")) {
    if (QString(style.attribute("TYPE").value()) != "KALP") continue;
    for (const pugi::xml_node& box : style.children())
      EXPECT_LE(box.attribute("TOP").as_int() + box.attribute("HEIGHT").as_int(), gridTop)
          << Describe(box).toStdString();
  }
}

TEST(PictureLibrary, EveryProductFolderHoldsItsPicturesAtPrintSize) {
  static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  for (const StyleKey& k : StyleKeys()) {
    const album::ProductSpecs product = Decode(k);
    const std::string key = k.key.toStdString();
    // Each product is checked in its background folder and, when it has one, its verso folder.
    QStringList folders = {product.BGFolder};
    if (!product.VersoFolder.isEmpty()) folders << product.VersoFolder;
    for (const QString& folder : folders) {
      const QDir dir(kData + "/" + folder);
      ASSERT_TRUE(dir.exists()) << folder.toStdString();
      const QStringList pictures = dir.entryList({"*.jpg"}, QDir::Files);
      // Exact letter case: the program asks for these names as written.
      EXPECT_TRUE(pictures.contains("White.jpg")) << folder.toStdString();
      EXPECT_GE(pictures.size(), 3) << folder.toStdString();
      for (const QString& name : pictures) {
        QImageReader reader(dir.filePath(name));
        const QSize size = reader.size();
        // 200 dots per inch over the printed page, bleed included.
        const int w = std::lround(product.PrintWidthMM / 25.4 * 200),
                  h = std::lround(product.PrintHeightMM / 25.4 * 200);
        EXPECT_TRUE(reader.canRead()) << (folder + name).toStdString();
        EXPECT_LE(std::abs(size.width() - w), 1) << (folder + name).toStdString();
        EXPECT_LE(std::abs(size.height() - h), 1) << (folder + name).toStdString();
      }
    }
    if (k.key == "KAL") {
      // All files are listed here, not only *.jpg, so a month is found by its exact name.
      const QStringList versos = QDir(kData + "/" + product.VersoFolder).entryList(QDir::Files);
      for (const char* m : months) {
        EXPECT_TRUE(versos.contains(QString(m) + ".jpg")) << m;
      }
    }
    if (k.key == "K1" || k.key == "K2" || k.key == "CRD1") {
      EXPECT_TRUE(QDir(kData + "/" + product.VersoFolder).entryList(QDir::Files).contains("Back1.jpg"))
          << key;
    }
  }
}

TEST(PictureLibrary, PreviewsIconsButtonsAndGuideArePresentAndReadable) {
  auto readable = [](const QString& rel, const char* format) {
    // The detected format must match the expected one, and a full read must succeed, so a misnamed
    // or truncated file fails.
    QImageReader reader(kData + "/" + rel);
    EXPECT_EQ(reader.format(), QByteArray(format)) << rel.toStdString();
    const QImage img = reader.read();
    EXPECT_FALSE(img.isNull()) << rel.toStdString() << ": " << reader.errorString().toStdString();
  };
  for (const char* p :
       {"A4S", "A5P", "A5H", "A4P", "A4H", "LUX", "KALA4", "KALA5", "CRD1", "CRD2", "CRD3", "POSTER"})
    readable(QString("Images/%1.jpg").arg(p), "jpeg");
  for (const char* i : {"icon32.ico", "yes.ico", "no.ico", "rarr.ico", "larr.ico"}) readable(i, "ico");
  for (const char* b : {"Logo.bmp", "dummy.bmp"}) readable(b, "bmp");
  for (const char* b :
       {"toolNew",      "toolOpen",   "toolSave",     "toolQuickstart", "toolBatch1",  "toolBatch2",
        "toolSettings", "toolOrder",  "toolOrderCD",  "cmdFirst",       "cmdPrevious", "cmdNext",
        "cmdLast",      "cmdText",    "cmdPicture",   "cmdGrid",        "cmdZoomIn",   "cmdZoomOut",
        "chkBold",      "chkItalic",  "chkUnderline", "optLeft",        "optCenter",   "optRight",
        "cmdRotate1",   "cmdRotate2", "cmdMirror1",   "cmdMirror2"})
    readable(QString("Buttons/%1.png").arg(b), "png");

  // The guide in each language: every page and picture linked from the first page is there.
  for (const char* language : {"en", "nl", "fr"}) {
    QStringList queue = {"step1.html"};
    QSet<QString> seen;
    // Captures href or src values in double quotes; a value holding '#' or ':' does not match at
    // all, so anchors and links with a scheme are not followed.
    static const QRegularExpression link("(?:href|src)=\"([^\"#:]+)\"");
    while (!queue.isEmpty()) {
      // Breadth-first over linked targets; seen stops pages that link each other from being opened
      // twice.
      const QString page = queue.takeFirst();
      if (seen.contains(page)) continue;
      seen.insert(page);
      QFile f(kData + "/Quickstart/" + language + "/" + page);
      // Every linked target, pictures included, must open, but only .html files are scanned for
      // further links.
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << language << "/" << page.toStdString();
      if (!page.endsWith(".html")) continue;
      const QString html = QString::fromUtf8(f.readAll());
      for (auto it = link.globalMatch(html); it.hasNext();) queue << it.next().captured(1);
    }
    EXPECT_EQ(seen.size(), 8) << language;  // four pages with their pictures
  }

  // The contact sheet shows it all at a glance.
  readable("../docs/contact_sheet.png", "png");
}

TEST(PictureLibrary, DataFolderStaysSmall) {
  qint64 total = 0;
  // Recurses into subfolders and counts files only.
  for (QDirIterator it(kData, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    total += QFileInfo(it.next()).size();
  // The limit is 15 MiB, that is 15728640 bytes.
  EXPECT_LT(total, 15 * 1024 * 1024);
}
