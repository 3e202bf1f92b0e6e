// The style library: product filters, comparisons and the merge of the supplied
// styles into the user's library.

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "library_docs.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/style_library.h"

using namespace styles;
using libtest::Doc;
using libtest::kA4;

namespace {

// Attribute (name, value) pairs of the STYLE children, to compare entries readably.
QStringList Boxes(const vb::XmlNode& style) {
  // Each box becomes "NAME A=v ..." with attributes in document order, so a comparison also
  // catches a change of attribute order.
  QStringList out;
  for (const vb::XmlNode& c : style.children()) {
    QString s = c.name();
    for (const QString& a : c.attrNames()) s += " " + a + "=" + c.attr(a);
    out << s;
  }
  return out;
}

// Each test gets its own copy of the fixture pair in a new folder, because LoadStyles may rewrite
// both files.
QString CopyMergeFixture() {
  const QString dir = testenv::NewDir("merge");
  testenv::CopyFixture("styles/merge/Styles.xml", dir + "/Styles.xml");
  testenv::CopyFixture("styles/merge/Styles2.xml", dir + "/Styles2.xml");
  return dir;
}

QString Repeat(const QString& element, int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += element;
  return s;
}

}  // namespace

// Merges the fixture supply into the user's library under the A4 filter, then checks the result
// from three sides: what is shown, what the user's file holds, and what the supply keeps.
TEST(StyleLibrary, MergeTakesNewSuppliedStylesOnce) {
  vb::ScopedScriptedPrompts prompts;
  const QString dir = CopyMergeFixture();
  StyleState st;
  LoadStyles(dir, kA4, st, DefaultIo());

  // Shown: the user's A4 styles the filter keeps, then the two new supplied ones (the
  // same boxes with attributes or boxes in another order count as new); the equal one
  // and the supplied -811 style are not taken.
  const std::vector<vb::XmlNode> shown = st.oStylesDOM.root().children("STYLE");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(st.StyleCount, 4);
  EXPECT_EQ(Boxes(shown[1]), QStringList{"PICTURE LEFT=100 TOP=100 WIDTH=2000 HEIGHT=1500"});
  // HEIGHT comes before WIDTH here. The same values in another attribute order make this a new
  // style rather than a duplicate.
  EXPECT_EQ(Boxes(shown[2])[0], "PICTURE LEFT=0 TOP=0 HEIGHT=800 WIDTH=1000");
  EXPECT_EQ(Boxes(shown[3])[0], "TEXT LEFT=0 TOP=900 WIDTH=1000 HEIGHT=100");

  // The user's file keeps every entry in place and gains the two at its end.
  vb::XmlDoc user = Doc(testenv::ReadFile(dir + "/Styles2.xml"));
  const std::vector<vb::XmlNode> all = user.root().children();
  // The user's file had four entries and gains exactly the two new ones. Entries the filter hides,
  // such as A5 and the -811 entry, stay in place.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[1].attr("TYPE"), "A5");
  EXPECT_EQ(all[2].child(0).attr("LEFT"), "-811");
  EXPECT_EQ(Boxes(all[4]), Boxes(shown[2]));
  EXPECT_EQ(Boxes(all[5]), Boxes(shown[3]));

  // The supplied file loses every A4 entry and keeps the others.
  vb::XmlDoc supply = Doc(testenv::ReadFile(dir + "/Styles.xml"));
  // Only the two non-A4 entries, LUX and A5H, remain in the supply.
  ASSERT_EQ(supply.root().childCount(), 2);
  EXPECT_EQ(supply.root().child(0).attr("TYPE"), "LUX");
  EXPECT_EQ(supply.root().child(1).attr("TYPE"), "A5H");
  EXPECT_TRUE(prompts->shown().empty());

  // A second run changes neither file and shows the same styles.
  const QByteArray userBytes = testenv::ReadFile(dir + "/Styles2.xml");
  const QByteArray supplyBytes = testenv::ReadFile(dir + "/Styles.xml");
  StyleState again;
  LoadStyles(dir, kA4, again, DefaultIo());
  EXPECT_EQ(testenv::ReadFile(dir + "/Styles2.xml"), userBytes);
  EXPECT_EQ(testenv::ReadFile(dir + "/Styles.xml"), supplyBytes);
  EXPECT_EQ(again.StyleCount, 4);
  EXPECT_EQ(again.oStylesDOM.toBytes(), st.oStylesDOM.toBytes());
}

// Two identical supplied entries are both added. Duplicates within the supply are not collapsed
// against each other.
TEST(StyleLibrary, TwoEqualNewSuppliedStylesAreBothTaken) {
  vb::ScopedScriptedPrompts prompts;
  const QString dir = testenv::NewDir("twins");
  const QByteArray style =
      "<STYLE TYPE=\"LUX\"><PICTURE LEFT=\"1\" TOP=\"2\" WIDTH=\"3\" HEIGHT=\"4\"/></STYLE>";
  testenv::WriteFile(dir + "/Styles2.xml", "<STYLES/>");
  testenv::WriteFile(dir + "/Styles.xml", "<STYLES>" + style + style + "</STYLES>");
  StyleState st;
  LoadStyles(dir, {"40LUX", "LUX", ""}, st, DefaultIo());
  EXPECT_EQ(st.StyleCount, 2);
  EXPECT_EQ(Doc(testenv::ReadFile(dir + "/Styles2.xml")).root().childCount(), 2);
}

TEST(StyleLibrary, FailedSaveOfUserLibraryKeepsTheSupply) {
  vb::ScopedScriptedPrompts prompts;
  const QString dir = CopyMergeFixture();
  const QByteArray userBytes = testenv::ReadFile(dir + "/Styles2.xml");
  const QByteArray supplyBytes = testenv::ReadFile(dir + "/Styles.xml");
  LibraryIo io = DefaultIo();
  auto save = io.save;
  // Only the save of the user's library fails. Every other path goes through the real save.
  io.save = [save](const vb::XmlDoc& d, const QString& p) {
    return p.endsWith("Styles2.xml") ? false : save(d, p);
  };
  StyleState st;
  LoadStyles(dir, kA4, st, io);

  // Nothing left Styles.xml, and the strip shows only what the file holds, so style
  // numbers keep naming the same entries of the file.
  EXPECT_EQ(testenv::ReadFile(dir + "/Styles2.xml"), userBytes);
  EXPECT_EQ(testenv::ReadFile(dir + "/Styles.xml"), supplyBytes);
  EXPECT_EQ(st.StyleCount, 2);
  vb::XmlDoc file = Doc(userBytes);
  // FindStyleEntry(file, n) must name the same boxes as the n-th shown style. The shown list
  // therefore holds only the file's two entries, not the unsaved merge.
  for (int n = 1; n <= 2; ++n)
    EXPECT_EQ(Boxes(FindStyleEntry(file, n, kA4)), Boxes(st.oStylesDOM.root().children("STYLE")[n - 1]));
}

TEST(StyleLibrary, UnreadableFiles) {
  {  // Styles2.xml malformed: the parse box, no styles, StyleCount unchanged, files untouched.
    vb::ScopedScriptedPrompts prompts;
    const QString dir = CopyMergeFixture();
    // The STYLE element is never closed, so the user file fails to parse.
    testenv::WriteFile(dir + "/Styles2.xml", "<STYLES><STYLE TYPE=\"A4\"></STYLES>");
    const QByteArray supplyBytes = testenv::ReadFile(dir + "/Styles.xml");
    StyleState st;
    st.StyleCount = 7;
    st.oStylesDOM = Doc("<STYLES><STYLE TYPE=\"A4\"/></STYLES>");
    LoadStyles(dir, kA4, st, DefaultIo());
    EXPECT_EQ(prompts->Shown("MsgBox").size(), 1u);
    EXPECT_EQ(st.StyleCount, 7);
    // The shown library is emptied or nulled even though StyleCount keeps its old value of 7.
    EXPECT_TRUE(st.oStylesDOM.root().isNull() || st.oStylesDOM.root().childCount() == 0);
    EXPECT_EQ(testenv::ReadFile(dir + "/Styles.xml"), supplyBytes);
  }
  {  // Styles.xml missing: the loader's box only; Styles2.xml not rewritten.
    vb::ScopedScriptedPrompts prompts;
    const QString dir = CopyMergeFixture();
    QFile::remove(dir + "/Styles.xml");
    const QByteArray userBytes = testenv::ReadFile(dir + "/Styles2.xml");
    StyleState st;
    LoadStyles(dir, kA4, st, DefaultIo());
    EXPECT_EQ(prompts->Shown("MsgBox").size(), 1u);
    // Without a supply the two A4 entries of the user's file are still shown.
    EXPECT_EQ(st.StyleCount, 2);
    EXPECT_EQ(testenv::ReadFile(dir + "/Styles2.xml"), userBytes);
  }
}

TEST(StyleLibrary, ProductFilters) {
  const QString pic = "<PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"1\" HEIGHT=\"1\"/>";
  // The cases show that LEFT "-811" hides an A4 style only as that exact text. "-811.0" and "-810"
  // are kept, and A4P keeps -811. The third filter field picks the H variant: "H" takes A5H, "P"
  // or empty takes plain A5. POSTERP does not take POSTER. KALP hides styles with 37 boxes but
  // keeps 36, while KAL keeps 37. A FIXED_STYLE is kept only with a FIXED_PICTURE.
  struct Case {
    ProductFilter f;
    QString entry;
    bool kept;
  } cases[] = {
      {kA4, "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"-811\"/></STYLE>", false},
      {kA4, "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"-811.0\"/></STYLE>", true},
      {kA4, "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"-810\"/></STYLE>", true},
      {{"20A4P", "A4P", ""}, "<STYLE TYPE=\"A4P\"><PICTURE LEFT=\"-811\"/></STYLE>", true},
      {{"20A5", "A5", "H"}, "<STYLE TYPE=\"A5H\"/>", true},
      {{"20A5", "A5", "H"}, "<STYLE TYPE=\"A5\"/>", false},
      {{"20A5", "A5", "P"}, "<STYLE TYPE=\"A5\"/>", true},
      {{"20A5", "A5", ""}, "<STYLE TYPE=\"A5H\"/>", false},
      {{"POSTERP", "POSTERP", ""}, "<STYLE TYPE=\"POSTER\"/>", false},
      {{"POSTERP", "POSTERP", ""}, "<STYLE TYPE=\"POSTERP\"/>", true},
      {kA4, "<STYLE/>", false},  // no TYPE: shown for no product
      {{"KALP", "A4P", ""}, "<STYLE TYPE=\"KALP\">" + Repeat(pic, 36) + "</STYLE>", true},
      {{"KALP", "A4P", ""}, "<STYLE TYPE=\"KALP\">" + Repeat(pic, 37) + "</STYLE>", false},
      {{"KAL", "A5", ""}, "<STYLE TYPE=\"KAL\">" + Repeat(pic, 37) + "</STYLE>", true},
      {{"KALP", "A4P", ""}, "<FIXED_STYLE TYPE=\"KALP\"><FIXED_TEXT/></FIXED_STYLE>", false},
      {{"KALP", "A4P", ""}, "<FIXED_STYLE TYPE=\"KALP\"><FIXED_PICTURE/><FIXED_TEXT/></FIXED_STYLE>", true},
  };
  for (const auto& c : cases) {
    vb::XmlDoc d = Doc(c.entry);
    EXPECT_EQ(KeepsEntry(d.root(), c.f), c.kept)
        << c.f.pageType.toStdString() << " " << c.entry.toStdString();
  }
}

// A KALP library with a grid, one 37-box style that the filter hides, and four styles holding 1 to
// 4 boxes.
TEST(StyleLibrary, KalpCountsStylesNotTheGrid) {
  vb::ScopedScriptedPrompts prompts;
  const QString pic = "<PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"1\" HEIGHT=\"1\"/>";
  QString lib = "<STYLES><FIXED_STYLE TYPE=\"KALP\"><FIXED_PICTURE/><FIXED_TEXT/></FIXED_STYLE>";
  lib += "<STYLE TYPE=\"KALP\">" + Repeat(pic, 37) + "</STYLE>";
  for (int i = 1; i <= 4; ++i) lib += "<STYLE TYPE=\"KALP\">" + Repeat(pic, i) + "</STYLE>";
  lib += "</STYLES>";
  const QString dir = testenv::NewDir("kalp");
  testenv::WriteFile(dir + "/Styles2.xml", lib.toUtf8());
  testenv::WriteFile(dir + "/Styles.xml", "<STYLES/>");
  StyleState st;
  const ProductFilter kalp{"KALP", "A4P", ""};
  LoadStyles(dir, kalp, st, DefaultIo());
  // Only the four visible STYLE entries are counted. The FIXED_STYLE grid stays in the shown
  // library but is not numbered.
  EXPECT_EQ(st.StyleCount, 4);
  EXPECT_FALSE(st.oStylesDOM.root().firstChild("FIXED_STYLE").isNull());

  // The hidden 37-box style ahead in the file does not shift the numbering.
  vb::XmlDoc file = Doc(lib);
  // Numbering skips hidden entries, so entry n holds n boxes. Numbers 0 and 5 fall outside 1..4
  // and return a null node.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(FindStyleEntry(file, n, kalp).childCount(), n);
  EXPECT_TRUE(FindStyleEntry(file, 5, kalp).isNull());
  EXPECT_TRUE(FindStyleEntry(file, 0, kalp).isNull());
}

TEST(StyleLibrary, Comparisons) {
  struct Case {
    const char* what;
    QString a, b;
    // The table shows that CompareStyles needs the same child count and every child equal in name,
    // attributes, order, text and case, while ignoring the STYLE's own attributes. CompareElements
    // still returns true when only a fifth attribute differs, or when a has no attributes.
    bool styles, elements;  // CompareStyles(a, b); CompareElements of the first children
  } cases[] = {
      {"same", "<S><TEXT A=\"1\" B=\"2\"/></S>", "<S><TEXT A=\"1\" B=\"2\"/></S>", true, true},
      {"attribute order", "<S><TEXT A=\"1\" B=\"2\"/></S>", "<S><TEXT B=\"2\" A=\"1\"/></S>", false, false},
      {"text differs", "<S><TEXT A=\"1\"/></S>", "<S><TEXT A=\"01\"/></S>", false, false},
      {"case differs", "<S><TEXT A=\"a\"/></S>", "<S><TEXT A=\"A\"/></S>", false, false},
      {"name differs", "<S><TEXT A=\"1\"/></S>", "<S><PICTURE A=\"1\"/></S>", false, false},
      {"fifth attribute differs", "<S><TEXT A=\"1\" B=\"2\" C=\"3\" D=\"4\" E=\"5\"/></S>",
       "<S><TEXT A=\"1\" B=\"2\" C=\"3\" D=\"4\" E=\"6\"/></S>", false, true},
      {"b has fewer", "<S><TEXT A=\"1\" B=\"2\"/></S>", "<S><TEXT A=\"1\"/></S>", false, false},
      {"a has none", "<S><TEXT/></S>", "<S><TEXT A=\"1\"/></S>", false, true},
      {"more boxes", "<S><TEXT/></S>", "<S><TEXT/><TEXT/></S>", false, true},
      {"own attributes ignored", "<S TYPE=\"A4\"><TEXT/></S>", "<S TYPE=\"A5\"><TEXT/></S>", true, true},
  };
  for (const auto& c : cases) {
    vb::XmlDoc a = Doc(c.a), b = Doc(c.b);
    EXPECT_EQ(CompareStyles(a.root(), b.root()), c.styles) << c.what;
    EXPECT_EQ(CompareElements(a.root().child(0), b.root().child(0)), c.elements) << c.what;
  }
}

TEST(StyleLibrary, FirstStartWithTheSuppliedLibrary) {
  // At the first start Styles2.xml is a copy of Styles.xml: every product finds its
  // styles, nothing is taken twice, and the supplied entries of the product leave Styles.xml.
  vb::ScopedScriptedPrompts prompts;
  // The program's shipped Styles.xml is copied into the test folder, and Styles2.xml is made a
  // copy of it, as at a first start.
  testenv::CopyData("Styles.xml");
  const QString dir = vb::AppPath();
  QFile::remove(dir + "/Styles2.xml");
  ASSERT_TRUE(QFile::copy(dir + "/Styles.xml", dir + "/Styles2.xml"));
  const ProductFilter products[] = {{"KALP", "A4P", ""},  {"KAL", "A5", ""},          {"20A4", "A4", "P"},
                                    {"20A4P", "A4P", ""}, {"20A5", "A5", "H"},        {"20A5", "A5", "P"},
                                    {"40LUX", "LUX", ""}, {"POSTERP", "POSTERP", ""}, {"CRD2", "CRD2", ""}};
  for (const ProductFilter& f : products) {
    const int before = Doc(testenv::ReadFile(dir + "/Styles2.xml")).root().childCount();
    StyleState st;
    LoadStyles(dir, f, st, DefaultIo());
    EXPECT_GT(st.StyleCount, 0) << f.pageType.toStdString();
    // The user's file may not grow for any product, because every supplied entry is already in the
    // copy.
    EXPECT_EQ(Doc(testenv::ReadFile(dir + "/Styles2.xml")).root().childCount(), before)
        << f.pageType.toStdString();
    if (f.pageType == "KALP") {
      // The KALP grid holds 45 FIXED_TEXT cells.
      EXPECT_EQ(st.oStylesDOM.root().firstChild("FIXED_STYLE").children("FIXED_TEXT").size(), 45u);
    }
  }
  EXPECT_TRUE(prompts->shown().empty());
}

TEST(LibraryFilesOfTheProgram, WrittenToTheUsersFolderAndANewerInstalledLibraryTakenAfresh) {
  const QString user = testenv::Root() + "/data/album-studio/";
  const QString installed = vb::ProgramFile("Styles.xml");
  testenv::WriteFile(installed, "<STYLES/>");
  // Nothing of the user's yet: read from the program folder, written to the user's folder.
  LibraryFiles f = LibraryFiles::Program();
  EXPECT_EQ(f.userRead, vb::ProgramFile("Styles2.xml"));
  EXPECT_EQ(f.userWrite, user + "Styles2.xml");
  EXPECT_EQ(f.supplyRead, installed);
  EXPECT_EQ(f.supplyWrite, user + "Styles.xml");

  auto stamp = [](const QString& path, int day) {
    QFile file(path);
    // setFileTime needs an open file, so the file is opened read-write without changing its bytes.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2026, 1, day), QTime(12, 0)), QFileDevice::FileModificationTime));
  };
  testenv::WriteFile(user + "Styles2.xml", "<STYLES/>");
  testenv::WriteFile(user + "Styles.xml", "<STYLES/>");
  stamp(installed, 1);
  // The user's copy of the supply (day 2) is newer than the installed library (day 1), so it is
  // read instead.
  stamp(user + "Styles.xml", 2);
  f = LibraryFiles::Program();
  EXPECT_EQ(f.userRead, user + "Styles2.xml");
  EXPECT_EQ(f.supplyRead, user + "Styles.xml");  // what the merges left of it
  // Stamping the installed file with day 3 makes it the newer one, so it is read again.
  stamp(installed, 3);                           // a new installation
  EXPECT_EQ(LibraryFiles::Program().supplyRead, installed);
}
