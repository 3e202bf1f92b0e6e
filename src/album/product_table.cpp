/*
 * Decodes a product code (the page type) and a cover letter into product specs in two table steps.
 * First, the first kRows row that matches the code sets the format, the background folders, the
 * page count and the sidedness. Then the kSizes row for the format, as it then stands, sets the
 * print size, the page units and the binding margin. SetAlbumSpecs runs this on the open album's
 * state into the shared Product(). The caption, background-folder and background-file functions
 * then read Product().
 */
#include "album/product_table.h"

#include <QFileInfo>

#include "album/album_rules.h"
#include "album/album_state.h"
#include "platform/program_folder.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

enum class Match { ContainsNotA4P, Contains, Equals };

// One row of the product step, tried top to bottom; the first match wins.
struct ProductRow {
  Match match;
  const char* code;
  const char* format;  // nullptr: characters 3 and 4 of the code (the A5 row)
  int pages;           // 0: from the leaves digits of an album code
  bool singleSided;
  const char* bgFolder;  // nullptr: A5 or A5H by the cover letter
  const char* versoFolder;
  bool changePages;
};

// The order decides: "20A4P" is kept off the first row by its A4P and matches the second. KAL and
// KALP are matched exactly, so neither takes the other's row.
const ProductRow kRows[] = {
    {Match::ContainsNotA4P, "A4", "A4", 0, false, "Backgrounds/A4/", "", true},
    {Match::Contains, "A4P", "A4P", 0, false, "Backgrounds/A4P/", "", true},
    {Match::Contains, "A5", nullptr, 0, false, nullptr, "", true},
    {Match::Equals, "CM1", "CM1", 100, false, "Backgrounds/CM1/", "Versos/CM1/", false},
    {Match::Equals, "CM2", "CM2", 100, false, "Backgrounds/CM2/", "Versos/CM2/", false},
    {Match::Equals, "CRD1", "CRD1", 40, false, "Backgrounds/CRD1/", "Versos/CRD1/", false},
    {Match::Equals, "CRD2", "CRD2", 40, false, "Backgrounds/CRD2/", "Versos/CRD2/", false},
    {Match::Equals, "CRD3", "CRD3", 40, false, "Backgrounds/CRD3/", "Versos/CRD3/", false},
    {Match::Equals, "K1", "K1", 70, false, "Backgrounds/K1/", "Versos/K1/", false},
    {Match::Equals, "K2", "K2", 46, false, "Backgrounds/K2/", "Versos/K2/", false},
    {Match::Equals, "KAL", "A5", 24, false, "Backgrounds/KAL/", "Versos/KAL/", false},
    {Match::Equals, "KALP", "A4P", 12, true, "Backgrounds/KALP/", "", false},
    {Match::Contains, "LUX", "LUX", 0, false, "Backgrounds/LUX/", "", true},
    {Match::Equals, "POSTER", "POSTER", 1, true, "Backgrounds/POSTER/", "", false},
    {Match::Equals, "POSTERP", "POSTERP", 1, true, "Backgrounds/POSTERP/", "", false},
    {Match::Equals, "SAMPLE", "A5", 10, false, "Backgrounds/A5/", "", false},
};

// The size step, keyed on the format.
struct SizeRow {
  const char* format;
  int printW, printH, unitsW, unitsH, marginMM, marginUnits;
  const char* suffix;
};

const SizeRow kSizes[] = {
    {"A4", 301, 214, 7886, 5620, 22, 577, " (A4 - 297x210mm)"},
    {"A4P", 214, 301, 5620, 7886, 10, 262, " (A4P - 210x297mm)"},
    {"A5", 214, 152, 7886, 5620, 22, 811, " (A5 - 210x148.5mm)"},  // margin by code and cover
    {"CM1", 94, 184, 3464, 6781, 0, 0, " (CM1 - 90x180mm)"},
    {"CM2", 124, 124, 4570, 4570, 0, 0, " (CM2 - 120x120mm)"},
    {"CRD1", 214, 104, 7886, 3832, 0, 0, " (CRD1 - 210x100mm)"},
    {"CRD2", 124, 124, 4570, 4570, 0, 0, " (CRD2 - 120x120mm)"},
    {"CRD3", 94, 184, 3464, 6781, 0, 0, " (CRD3 - 90x180mm)"},
    {"K1", 214, 104, 7886, 3832, 0, 0, " (K1 - 210x100mm)"},
    {"K2", 191, 129, 7039, 4754, 0, 0, " (K2 - 187.5x125mm)"},
    {"LUX", 304, 304, 11204, 11204, 10, 369, " (LUX - 300x300mm)"},
    {"POSTER", 424, 301, 7886, 5620, 0, 0, " (POSTER - 420x297mm)"},
    {"POSTERP", 301, 424, 5620, 7886, 0, 0, " (POSTERP - 297x420mm)"},
};

const SizeRow* FindSize(const QString& format) {
  for (const auto& s : kSizes)
    if (format == QLatin1String(s.format)) return &s;
  return nullptr;
}

bool RowMatches(const ProductRow& r, const QString& code) {
  const QString c = QString::fromLatin1(r.code);
  switch (r.match) {
    case Match::ContainsNotA4P:
      return code.contains(c) && !code.contains(QStringLiteral("A4P"));
    case Match::Contains:
      return code.contains(c);
    case Match::Equals:
      return code == c;
  }
  return false;
}

}  // namespace

ProductSpecs& Product() {
  static ProductSpecs specs;
  return specs;
}

bool DecodeProduct(const QString& pageType, const QString& coverType, ProductSpecs& specs) {
  vb::Trap trap(QStringLiteral("modGlobal:SetAlbumSpecs"));
  const bool coverH = coverType == QLatin1String("H");

  // Product step.
  bool matched = false;
  for (const auto& r : kRows) {
    if (!RowMatches(r, pageType)) continue;
    matched = true;
    specs.mnuChangePagesEnabled = r.changePages;
    // For the A5 row the format is characters 3 and 4 of the code, so "20A5" gives "A5".
    specs.AlbumFormat = r.format ? QString::fromLatin1(r.format) : pageType.mid(2, 2);
    if (r.bgFolder)
      specs.BGFolder = QString::fromLatin1(r.bgFolder);
    else
      specs.BGFolder = coverH ? QStringLiteral("Backgrounds/A5H/") : QStringLiteral("Backgrounds/A5/");
    specs.VersoFolder = QString::fromLatin1(r.versoFolder);
    // A fixed page count comes with its own sidedness. Otherwise the first two characters count
    // leaves: "20A4" gives 40 pages printed on both sides, and "40LUXR", ending in R, gives 40
    // single-sided pages.
    if (r.pages > 0) {
      specs.PageCount = r.pages;
      specs.SingleSided = r.singleSided;
    } else {
      const bool recto = pageType.endsWith(QLatin1Char('R'));
      trap(1, [&] {
        const QString leaves = pageType.left(2);
        // A two-character prefix that is not numeric raises a type mismatch inside the trapped
        // block.
        if (!vb::IsNumeric(leaves)) vb::Raise(vb::ErrTypeMismatch);
        const int n = vb::CInt(vb::Val(leaves));
        specs.PageCount = recto ? n : vb::CInt(n * 2.0);
      });
      specs.SingleSided = recto;
    }
    break;
  }

  // Size step, keyed on the format as it now stands.
  if (const SizeRow* s = FindSize(specs.AlbumFormat)) {
    specs.PrintWidthMM = s->printW;
    specs.PrintHeightMM = s->printH;
    specs.PageWidthUnits = s->unitsW;
    specs.PageHeightUnits = s->unitsH;
    specs.BindMarginMM = s->marginMM;
    specs.BindMarginUnits = s->marginUnits;
    // A5 margins depend on the code and the cover: KAL uses 10 mm and 295 units, cover H uses 10
    // mm and 368, and other A5 products keep the row's 22 and 811.
    if (specs.AlbumFormat == QLatin1String("A5")) {
      if (pageType == QLatin1String("KAL")) {
        specs.BindMarginMM = 10;
        specs.BindMarginUnits = 295;
      } else if (coverH) {
        specs.BindMarginMM = 10;
        specs.BindMarginUnits = 368;
      }
    }
  }
  return matched;
}

QString CaptionSuffix(const QString& albumFormat) {
  const SizeRow* s = FindSize(albumFormat);
  return s ? QString::fromLatin1(s->suffix) : QString();
}

bool IsAlbumCode(const QString& pageType, const QString& albumFormat) {
  // A4P codes contain A4 and so count. SAMPLE decodes to format A5, but its code holds neither A4
  // nor A5, so it does not count.
  return pageType.contains(QStringLiteral("A4")) || pageType.contains(QStringLiteral("A5")) ||
         albumFormat == QLatin1String("LUX");
}

void SetAlbumSpecs() {
  const AlbumState& st = Album();
  ProductSpecs& p = Product();
  DecodeProduct(st.PageType, st.CoverType, p);
}

void UpdateCaption(const QString& albumPath) {
  vb::Trap trap(QStringLiteral("modGlobal:UpdateCaption"));
  trap(1, [&] {
    const QString suffix = CaptionSuffix(Product().AlbumFormat);
    // A format without a size row leaves the caption unchanged.
    if (suffix.isEmpty()) return;
    QString name = albumPath.mid(albumPath.lastIndexOf(QLatin1Char('/')) + 1);
    // Drops the ".aml" ending that AlbumPath gives: ".../Trip/Trip.aml" becomes "Trip", shown
    // after the program's name and followed by the format suffix, such as " (A4 - 297x210mm)".
    name.chop(4);
    SetCaption(AppNameText() + QStringLiteral(" - ") + name + suffix);
  });
}

QString BGFolderOf(int page) {
  const ProductSpecs& p = Product();
  // Even pages take the verso folder when the product has one, which only the rows from CM1 to KAL
  // do.
  if (!p.VersoFolder.isEmpty() && page % 2 == 0) return p.VersoFolder;
  return p.BGFolder;
}

QString GetBGPath(int page) {
  const QString folder = vb::ProgramFile(BGFolderOf(page));
  // Ensures the trailing "/" that GetBGFile needs before it appends a name.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString GetBGPathForChange(int page) {
  return vb::UserDataFolder(BGFolderOf(page));
}

QStringList GetBGPaths(int page) {
  // The user data folder comes first, so a background found there takes the place of the program's
  // own background of the same name.
  return {vb::UserDataFolderPath(BGFolderOf(page)), GetBGPath(page)};
}

QString GetBGFile(int page, const QString& name) {
  // Only a name that passes IsPlainFileName is joined to the folders. Otherwise, or when neither
  // folder holds the file, the result is "".
  if (name.isEmpty() || !IsPlainFileName(name)) return {};
  for (const QString& folder : GetBGPaths(page))
    if (QFileInfo(folder + name).isFile()) return folder + name;
  return {};
}

}  // namespace album
