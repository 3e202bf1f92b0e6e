#include "app/print_size_texts.h"

#include <QLocale>

#include "app/text_table.h"

QString WithUnit(const QString& number, const QString& unitText) {
  return number + QChar(0x00A0) + unitText;
}

QString PixelsNeededSums(const QString& widthCm, const QString& heightCm, const QString& dpi,
                         const QString& neededWidth, const QString& neededHeight, const QString& andWord) {
  const QString inch = QLocale().toString(2.54, 'f', 2);
  const auto sum = [&](const QString& cm, const QString& pixels) {
    return cm + "x" + dpi + "/" + inch + " = " + pixels;
  };
  return "(" + sum(widthCm, neededWidth) + " " + andWord + " " + sum(heightCm, neededHeight) + "; " +
         GetFromINI(QStringLiteral("modGlobal"), QStringLiteral("InchInCm"), {inch}) + ")";
}
