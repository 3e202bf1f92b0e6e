#include "app/print_size_texts.h"

#include <QLocale>

#include "app/text_table.h"

namespace {

// The sums behind the pixels needed; `andWord` joins the two, and the inch's note
// comes from the language file.
QString PixelsNeededSums(const QString& widthCm, const QString& heightCm, const QString& dpi,
                         const QString& neededWidth, const QString& neededHeight, const QString& andWord) {
  const QString inch = QLocale().toString(2.54, 'f', 2);
  const auto sum = [&](const QString& cm, const QString& pixels) {
    return cm + "x" + dpi + "/" + inch + " = " + pixels;
  };
  return "(" + sum(widthCm, neededWidth) + " " + andWord + " " + sum(heightCm, neededHeight) + "; " +
         GetFromINI(QStringLiteral("modGlobal"), QStringLiteral("InchInCm"), {inch}) + ")";
}

}  // namespace

QString TooFewPixelsText(const QString& section, const QString& prefix, const QString& dpi,
                         const QString& widthCm, const QString& heightCm, const QString& neededWidth,
                         const QString& neededHeight, const QString& have, const QString& beforeLast) {
  const auto text = [&](const char* key) { return GetFromINI(section, prefix + QLatin1String(key)); };
  QString t = text("1a") + " " + NumberWithUnit(dpi, text("1b")) + "\r\n";
  t += text("2a") + " " + widthCm + " " + text("2b") + " " + NumberWithUnit(heightCm, text("2c")) + " ";
  t += text("3a") + " " + NumberWithUnit(dpi, text("3b")) + " " +
       NumberWithUnit(neededWidth + "x" + neededHeight, text("3c")) + " ";
  t += PixelsNeededSums(widthCm, heightCm, dpi, neededWidth, neededHeight, text("3d")) + ", ";
  t += text("3e") + " " + NumberWithUnit(have, text("3f")) + beforeLast;
  return t + text("4");
}
