#pragma once
// windows-1252, the code page of the print service's ANSI text (and of replies that
// declare it).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vb {

// The character a byte stands for; 0 for the five bytes the code page leaves undefined.
char16_t FromWindows1252(unsigned char byte);

// The text of bytes in windows-1252. The five undefined bytes stand for the control
// characters of their own values, as Windows reads them.
QString FromWindows1252(QByteArrayView bytes);

// The text in windows-1252; a character outside the code page becomes "?".
QByteArray ToWindows1252(const QString& text);

}  // namespace vb
