#include "shell/update_check.h"

#include <QXmlStreamReader>

#include "platform/http_client.h"

namespace shell {

QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode) {
  using vb::PercentEncode;
  return "ACTION=UPDATECHECK2&VERSION=" + PercentEncode(kProgramVersion) +
         "&LANG=" + PercentEncode(languageCode) + "&PARTNER=" + PercentEncode(partnerCode);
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
