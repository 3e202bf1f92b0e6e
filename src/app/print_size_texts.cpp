/*
 * Builds the text of the too-few-pixels box. It reads the keys prefix+"1a" to prefix+"4" from one
 * section of the language file and puts the given numbers between them. The pieces are joined by
 * single blanks, with a CR-LF after the first line.
 */
#include "app/print_size_texts.h"

#include "app/text_table.h"

namespace {

// The sums behind the pixels needed; `andWord` joins the two.
QString PixelsNeededSums(const QString& widthCm, const QString& heightCm, const QString& dpi,
                         const QString& neededWidth, const QString& neededHeight, const QString& andWord) {
  // Each sum reads as centimetres times resolution over 2,54, for example "21.4x200/2,54 = 1686".
  const auto sum = [&](const QString& cm, const QString& pixels) {
    return cm + "x" + dpi + "/2,54 = " + pixels;
  };
  return "(" + sum(widthCm, neededWidth) + " " + andWord + " " + sum(heightCm, neededHeight) +
         "; 1 inch = 2,54 cm), ";
}

}  // namespace

QString TooFewPixelsText(const QString& section, const QString& prefix, const QString& dpi,
                         const QString& widthCm, const QString& heightCm, const QString& neededWidth,
                         const QString& neededHeight, const QString& have, const QString& beforeLast) {
  // With prefix "Print", text("2b") reads the key "Print2b" of `section`.
  const auto text = [&](const char* key) { return GetFromINI(section, prefix + QLatin1String(key)); };
  QString t = text("1a") + " " + dpi + " " + text("1b") + "\r\n";
  t += text("2a") + " " + widthCm + " " + text("2b") + " " + heightCm + " " + text("2c") + " ";
  t += text("3a") + " " + dpi + " " + text("3b") + " " + neededWidth + "x" + neededHeight + " " + text("3c") +
       " ";
  t += PixelsNeededSums(widthCm, heightCm, dpi, neededWidth, neededHeight, text("3d"));
  // No blank is added around `beforeLast`, so the caller supplies any spacing before the last
  // text.
  t += text("3e") + " " + have + " " + text("3f") + beforeLast;
  return t + text("4");
}
