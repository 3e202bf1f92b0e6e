#include "shell/picture_browser_info.h"

#include <QLocale>
#include <QRegularExpression>

namespace shell {

QString ThumbInfoText(const QString& file, int width, int height, qint64 bytes, const QString& textA,
                      int index, const QString& textB, int count, const QDateTime& modified) {
  const QString crlf = QStringLiteral("\r\n");
  return file + crlf + QString::number(width) + "x" + QString::number(height) + " pixels (" +
         QString::number(bytes / 1024) + "kB)" + crlf + textA + " " + QString::number(index) + " " + textB +
         " " + QString::number(count) + crlf + GeneralDate(modified);
}

QString GeneralDate(const QDateTime& t) {
  const QLocale locale;
  const QDateTime local = t.toLocalTime();
  QString text = locale.toString(local.date(), QLocale::ShortFormat);
  if (local.time() != QTime(0, 0)) {
    // The long time without the time zone that Qt's long format adds.
    QString fmt = locale.timeFormat(QLocale::LongFormat);
    fmt.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    fmt.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    text += " " + locale.toString(local.time(), fmt);
  }
  return text;
}

QString JoinPath(const QString& folder, const QString& file) {
  return folder.endsWith('/') ? folder + file : folder + "/" + file;
}

}  // namespace shell
