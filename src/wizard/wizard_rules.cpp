/*
 * Turns the wizard's option indexes and codes into page-type codes, preview paths, leaf counts,
 * price pages and the pages dialog's limits. None of these reads window or album state: the steps
 * pass values in and hand the results on. An index outside its range falls back to a fixed default
 * instead of raising.
 */
#include "wizard/wizard_rules.h"

#include <array>

namespace wizard {

const FormatChoice& AlbumFormatChoice(int index) {
  // Rows are in option order and are built once, on the first call.
  static const std::array<FormatChoice, kAlbumFormatChoices> table{{
      {"A5", "P", "Images/A5P.jpg"},
      {"A5", "H", "Images/A5H.jpg"},
      {"A4", "P", "Images/A4P.jpg"},
      {"A4", "H", "Images/A4H.jpg"},
      {"A4P", "H", "Images/A4S.jpg"},
      {"LUX", "H", "Images/LUX.jpg"},
  }};
  // Because of the range check, at() never throws: -1 or 7 both give row kDefaultAlbumFormat (4).
  return table.at(index >= 0 && index < kAlbumFormatChoices ? index : kDefaultAlbumFormat);
}

QStringList LeafCounts(const QString& format, const QString& cover) {
  QStringList l;
  // "A4" also matches "A4P", so every A4 format, or a hard cover, starts at 10 leaves. ("A5","P")
  // gives 20,30,40, and ("LUX","H") gives 10,20,30,40,50.
  if (format.contains(QLatin1String("A4")) || cover == QLatin1String("H")) l << QStringLiteral("10");
  l << QStringLiteral("20") << QStringLiteral("30") << QStringLiteral("40");
  if (format == QLatin1String("LUX")) l << QStringLiteral("50");
  return l;
}

QString ComposePageType(const QString& leaves, const QString& format, bool frontOnly) {
  // ("10","A5",true) gives "10A5R".
  return leaves + format + (frontOnly ? QStringLiteral("R") : QString());
}

QString CoverForProduct(const QString& pageType, const QString& chosenCover) {
  // This is a substring test: "20A4P" keeps its cover, while "KALP", "CRD1" or "POSTER" get an
  // empty one.
  const bool album = pageType.contains(QLatin1String("A4")) || pageType.contains(QLatin1String("A5")) ||
                     pageType.contains(QLatin1String("LUX"));
  return album ? chosenCover : QString();
}

QString CardPageType(int index) {
  // Indexes 0 to 2 give CRD1 to CRD3, and any other index gives CRD1.
  return QStringLiteral("CRD%1").arg(index >= 0 && index <= 2 ? index + 1 : 1);
}

QString PosterPageType(int index) {
  // Only 0 gives POSTER; every other index gives POSTERP.
  return index == 0 ? QStringLiteral("POSTER") : QStringLiteral("POSTERP");
}

QString TypePreview(int type) {
  switch (type) {
    case 1:
      return QStringLiteral("Images/KALA4.jpg");
    case 2:
      return QStringLiteral("Images/CRD1.jpg");
    case 3:
      return QStringLiteral("Images/POSTER.jpg");
    default:
      return QStringLiteral("Images/A4S.jpg");
  }
}

QString CardPreview(int index) {
  // Index 1 gives Images/CRD2.jpg, and an index out of range gives Images/CRD1.jpg, following
  // CardPageType.
  return QStringLiteral("Images/") + CardPageType(index) + QStringLiteral(".jpg");
}

QString CalendarPreview(int index) {
  return index == 0 ? QStringLiteral("Images/KALA5.jpg") : QStringLiteral("Images/KALA4.jpg");
}

QString StartMonthText(int listIndex, int currentMonth) {
  // List index 0 gives "1" and 11 gives "12"; -1, when nothing is selected, gives currentMonth as
  // text.
  return QString::number(listIndex >= 0 && listIndex < 12 ? listIndex + 1 : currentMonth);
}

QString PricePage(const QString& partner, const QString& language, const QString& kind,
                  const QString& partnerPrices) {
  // partnerPrices is returned unchanged, even when it is empty.
  if (partner != QLatin1String("product") || kind.isEmpty()) return partnerPrices;
  static const QString site = QStringLiteral("http://www.albumstudio.example/");
  const QString lang = language.toLower();
  const bool nl = lang == QLatin1String("nl");
  // The language is compared in lower case. Only nl and fr have fixed pages; any other language,
  // and an unknown kind, gives an empty string.
  if (!nl && lang != QLatin1String("fr")) return {};
  if (kind == QLatin1String("calendars"))
    return site + (nl ? QStringLiteral("prijs_kalenders.htm") : QStringLiteral("prix_calendriers.htm"));
  if (kind == QLatin1String("cards"))
    return site + (nl ? QStringLiteral("prijs_kaarten.htm") : QStringLiteral("prix_cartes.htm"));
  if (kind == QLatin1String("albums"))
    return site + (nl ? QStringLiteral("prijs_albums.htm") : QStringLiteral("prix_albums.htm"));
  return {};
}

PagesChoice PagesDialogChoice(bool singleSided, const QString& albumFormat, const QString& cover,
                              int pageCount) {
  // Limits in pages for two-sided albums; one-sided albums have half as many.
  const int div = singleSided ? 2 : 1;
  const bool lux = albumFormat == QLatin1String("LUX");
  // A two-sided LUX album gets most 100 and least 20. A one-sided A4 album gets most 40 and least
  // 10, and a one-sided A5 album without cover H gets least 20.
  const int most = (lux ? 100 : 80) / div;
  const int least = 20 / div;
  const int leastA5P = 40 / div;
  PagesChoice c;
  // Equality only: a count between the limits, or outside them, keeps both enabled, with adding
  // selected.
  if (pageCount == most) {
    c.addEnabled = false;
    c.removeSelected = true;
  } else if ((albumFormat == QLatin1String("A5") && cover != QLatin1String("H") && pageCount == leastA5P) ||
             pageCount == least) {
    c.removeEnabled = false;
  }
  return c;
}

int PagesStep(bool singleSided) {
  // Ten leaves are 20 pages two-sided, or 10 pages one-sided.
  return singleSided ? 10 : 20;
}

}  // namespace wizard
