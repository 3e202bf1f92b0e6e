#pragma once
// The wizard's rules as plain functions: the leaf counts offered, the page-type code
// composed, the cover handed to album creation, the month handed over, and the
// limits of the pages dialog.

#include <QString>
#include <QStringList>

namespace wizard {

// One choice of the album format step: format code, cover letter, preview picture.
struct FormatChoice {
  QString format;
  QString cover;
  QString preview;
};
// optNewFormat(0) .. (5) of frmNew2A.
const FormatChoice& AlbumFormatChoice(int index);
constexpr int kAlbumFormatChoices = 6;
constexpr int kDefaultAlbumFormat = 4;

// The leaf counts frmNew3A offers, as two-digit texts, in list order.
QStringList LeafCounts(const QString& format, const QString& cover);

// Leaves, format and "R" when only the front of each leaf is printed: "20A4P", "10A5R".
QString ComposePageType(const QString& leaves, const QString& format, bool frontOnly);

// The cover letter album creation gets: the chosen cover for the album formats, ""
// for every other product (cards, posters, calendars, the sample).
QString CoverForProduct(const QString& pageType, const QString& chosenCover);

// Page-type codes of frmNew2K's and frmNew2POSTER's options.
QString CardPageType(int index);    // CRD1, CRD2, CRD3
QString PosterPageType(int index);  // POSTER, POSTERP

// Preview pictures (relative to the program folder).
QString TypePreview(int type);  // frmNew1: album, calendar, card, poster
QString CardPreview(int index);
QString CalendarPreview(int index);  // KAL, KALP

// The start month handed over: the selected entry's index + 1, or the current month
// when nothing is selected.
QString StartMonthText(int listIndex, int currentMonth);

// The price page a step opens: partner "product" gets its fixed page by language and
// kind ("albums", "calendars", "cards"); every other partner, and a step without a
// kind, the partner's own address.
QString PricePage(const QString& partner, const QString& language, const QString& kind,
                  const QString& partnerPrices);

// What frmPages offers for the open album: at the largest size adding is disabled and
// removing is selected; otherwise adding is selected.
struct PagesChoice {
  bool addEnabled = true;
  bool removeEnabled = true;
  bool removeSelected = false;
};
PagesChoice PagesDialogChoice(bool singleSided, const QString& albumFormat, const QString& cover,
                              int pageCount);
// Pages one change adds or removes: ten leaves.
int PagesStep(bool singleSided);

}  // namespace wizard
