/*
 * Pure rules of the album: checks on album and file names, leaves arithmetic on the PAGETYPE code,
 * the VERSION rule, backgrounds of a new album's pages and the offsets of a turned box. Only
 * EnglishMonth reads state, preferring the loaded month texts, and only ChangeLeaves raises,
 * through vb, when the code has no leading number.
 */
#include "album/album_rules.h"

#include <cmath>

#include "album/product_table.h"
#include "app/text_table.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

// Only the Other_Control category (tabs, line feeds and the like) counts; format characters pass.
bool HasControlChar(const QString& s) {
  for (QChar c : s)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace

NameCheck CheckAlbumName(const QString& name) {
  // Checks run in the enum's order and the first hit wins: "a*b'" reports Forbidden, not
  // Apostrophe.
  if (name.isEmpty()) return NameCheck::Empty;
  static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
  for (QChar c : name)
    if (kForbidden.contains(c)) return NameCheck::Forbidden;
  // The name becomes a folder and a file name: no control characters, and no dot at the
  // start, which would make "." and ".." or a hidden folder. Blanks and dots elsewhere
  // are kept as typed (a joined name cut at its length may end in either).
  if (HasControlChar(name) || name.front() == QLatin1Char('.')) return NameCheck::Forbidden;
  if (name.contains(QLatin1Char('\''))) return NameCheck::Apostrophe;
  if (name.contains(QLatin1Char('%'))) return NameCheck::Percent;
  if (name.contains(QLatin1Char('('))) return NameCheck::OpenParen;
  if (name.contains(QLatin1Char(')'))) return NameCheck::CloseParen;
  return NameCheck::Ok;
}

QString CheckSignChar(NameCheck c) {
  switch (c) {
    case NameCheck::Apostrophe:
      return QStringLiteral("'");
    case NameCheck::Percent:
      return QStringLiteral("%");
    case NameCheck::OpenParen:
      return QStringLiteral("(");
    case NameCheck::CloseParen:
      return QStringLiteral(")");
    default:
      // Ok, Empty and Forbidden name no character.
      return {};
  }
}

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
  return !HasControlChar(name);
}

bool IsAlbumBackground(const QString& name) {
  // The last four characters are taken as the extension: "01.jpg" leaves "01", which is numeric,
  // "Sky.jpg" does not, and a name of four characters or fewer is never an album background.
  return name.size() > 4 && vb::IsNumeric(name.left(name.size() - 4));
}

QString ChangeLeaves(const QString& pageType, int deltaLeaves) {
  // The count is read from exactly the first two characters: "20A4" gives 20, and a delta of -10
  // gives "10A4".
  const QString leaves = pageType.left(2);
  if (!vb::IsNumeric(leaves)) vb::Raise(vb::ErrTypeMismatch);
  const int n = vb::CInt(vb::Val(leaves)) + deltaLeaves;
  return QString::number(n) + pageType.mid(2);
}

bool VersionRefused(const std::optional<QString>& version) {
  if (!version) return false;
  // Present but empty is refused; otherwise only the first character counts: "2.9a" and "3" pass,
  // "1.8" and "v2" are refused.
  if (version->isEmpty()) return true;
  const QChar c = version->front();
  if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
  return c < QLatin1Char('2');
}

bool VersionNeedsUpdate(const QString& version) {
  // Compares character codes: "" and "1.9" need the update, "2.0" and any version led by a letter
  // do not.
  return version.isEmpty() || version.front() < QLatin1Char('2');
}

QString EnglishMonth(int m) {
  static const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  if (m < 1 || m > 12) return {};
  // The month table's language-independent column, once the texts are loaded.
  const QString& loaded = Texts().MonthTable[1][m];
  // An empty loaded entry, as before the texts are loaded, falls back to the built-in English
  // name.
  return loaded.isEmpty() ? QString::fromLatin1(kNames[m - 1]) : loaded;
}

PageLook NewPageLook(const QString& pageType, const ProductSpecs& specs, int nr) {
  const PageLook plain{QString(), QStringLiteral("FFFFFF")};
  if (specs.VersoFolder.isEmpty()) {
    if (pageType == QLatin1String("KALP")) return {QStringLiteral("White.jpg"), QString()};
    return plain;
  }
  // With a verso folder odd pages stay plain white; on even pages a KAL calendar takes month nr/2,
  // so page 4 gets "February.jpg".
  if (nr % 2 == 1) return plain;
  if (pageType == QLatin1String("KAL")) return {EnglishMonth(nr / 2) + QStringLiteral(".jpg"), QString()};
  if (pageType == QLatin1String("K1") || pageType == QLatin1String("K2") || pageType == QLatin1String("CRD1"))
    return {QStringLiteral("Back1.jpg"), QString()};
  return plain;
}

bool IsSmallestAlbum(const QString& pageType, const QString& coverType) {
  for (const char* s : {"10A4", "10A5", "10LUX"})
    if (pageType.contains(QLatin1String(s))) return true;
  return pageType.contains(QStringLiteral("20A5")) && coverType == QLatin1String("P");
}

std::optional<Translation> ComputeTranslations(double r, const QString& width, const QString& height,
                                               double width2, double height2) {
  constexpr double kPi = 3.14159265358979;
  auto round = [](double v) { return QString::number(vb::CLng(v)); };
  const QString zero = QStringLiteral("0");
  // Each quadrant puts the corner on another edge: r = 30 and width2 = 200 give (0, 200·sin 30°) =
  // (0, 100); angles below 0 or from 360 up return nothing.
  if (r == 0) return Translation{zero, zero};
  if (r >= 0 && r < 90) return Translation{zero, round(width2 * std::sin((r * kPi) / 180))};
  // From 90 to 270 one coordinate is the box's own height or width text, passed through unchanged.
  if (r >= 90 && r < 180) return Translation{round(width2 * std::cos(((180 - r) * kPi) / 180)), height};
  if (r >= 180 && r < 270) return Translation{width, round(height2 * std::cos(((r - 180) * kPi) / 180))};
  if (r >= 270 && r < 360) return Translation{round(height2 * std::cos(((r - 270) * kPi) / 180)), zero};
  return std::nullopt;
}

}  // namespace album
