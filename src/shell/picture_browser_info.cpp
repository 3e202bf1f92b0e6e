/*
 * Builds the text a thumbnail's tooltip shows, along with its helpers: locale date and time
 * formatting, conversion of a nanosecond file time, and joining a folder and a file name.
 */
#include "shell/picture_browser_info.h"

#include <QLocale>
#include <QRegularExpression>

namespace shell {

QString ThumbInfoText(const QString& file, int width, int height, qint64 bytes, const QString& textA,
                      int index, const QString& textB, int count, const QDateTime& modified) {
  const QString crlf = QStringLiteral("\r\n");
  // The division truncates: 1535 bytes shows as 1kB.
  return file + crlf + QString::number(width) + "x" + QString::number(height) + " pixels (" +
         QString::number(bytes / 1024) + "kB)" + crlf + textA + " " + QString::number(index) + " " + textB +
         " " + QString::number(count) + crlf + GeneralDate(modified);
}

namespace {

// The locale's long time format without the time zone that Qt's long format adds; made
// once per format, since a folder's thousand texts all ask for it.
QString LongTimeFormat(const QLocale& locale) {
  // Kept per thread; the patterns run again only when the locale's long format differs from the
  // last one seen, and made.isNull catches the first call.
  thread_local QString from, made;
  const QString fmt = locale.timeFormat(QLocale::LongFormat);
  if (fmt != from || made.isNull()) {
    // Drops a run of t letters (Qt's time-zone field) together with its blanks, at the end or at
    // the start.
    static const QRegularExpression zoneAfter(QStringLiteral("\\s*t+\\s*$"));
    static const QRegularExpression zoneBefore(QStringLiteral("^\\s*t+\\s*"));
    from = fmt;
    made = fmt;
    made.remove(zoneAfter);
    made.remove(zoneBefore);
  }
  return made;
}

}  // namespace

QDateTime ModifiedTime(qint64 ns) {
  constexpr qint64 kNsPerMs = 1000000;
  // Division truncates toward zero, so a negative time with a remainder is moved one millisecond
  // down: -1500000 ns gives -1 - 1 = -2 ms, the floor.
  return QDateTime::fromMSecsSinceEpoch(ns / kNsPerMs - (ns % kNsPerMs < 0 ? 1 : 0));
}

QString GeneralDate(const QDateTime& t) {
  const QLocale locale;
  const QDateTime local = t.toLocalTime();
  QString text = locale.toString(local.date(), QLocale::ShortFormat);
  // A time exactly at local midnight is left out.
  if (local.time() != QTime(0, 0)) text += " " + locale.toString(local.time(), LongTimeFormat(locale));
  return text;
}

QString JoinPath(const QString& folder, const QString& file) {
  return folder.endsWith('/') ? folder + file : folder + "/" + file;
}

}  // namespace shell
