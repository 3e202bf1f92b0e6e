#include "shell/update_check.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace shell {

static QString Enc(const QString& v) {
  return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode) {
  return "ACTION=UPDATECHECK2&VERSION=" + Enc(kProgramVersion) + "&LANG=" + Enc(languageCode) +
         "&PARTNER=" + Enc(partnerCode);
}

UpdateReply ParseUpdateReply(const QString& reply) {
  UpdateReply r;
  if (reply.trimmed().isEmpty()) return r;
  QXmlStreamReader x(reply);
  QString type, text;
  bool sawRoot = false, hasType = false;
  int depth = 0;
  while (!x.atEnd()) {
    switch (x.readNext()) {
      case QXmlStreamReader::StartElement:
        if (depth == 0) {
          sawRoot = true;
          hasType = x.attributes().hasAttribute("TYPE");
          type = x.attributes().value("TYPE").toString();
        }
        ++depth;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      case QXmlStreamReader::Characters:
        if (depth > 0) text += x.text();
        break;
      default:
        break;
    }
  }
  if (x.hasError() || !sawRoot || !hasType) return r;
  r.message = text;
  if (type == "REQUIRED")
    r.verdict = UpdateVerdict::Required;
  else if (type == "NOTREQUIRED")
    r.verdict = UpdateVerdict::NotRequired;
  return r;
}

}  // namespace shell
