#include "shell/update_check.h"

#include <QUrl>

namespace shell {

static QString Enc(const QString& v) {
  return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode) {
  return "ACTION=UPDATECHECK2&VERSION=" + Enc(kProgramVersion) + "&LANG=" + Enc(languageCode) +
         "&PARTNER=" + Enc(partnerCode);
}

UpdateReply ParseUpdateReply(const QByteArray& reply) {
  UpdateReply r;
  if (reply.trimmed().isEmpty()) return r;
  vb::StrictXmlRefusal refusal;
  const std::optional<vb::StrictXmlRoot> root = vb::ReadStrictXml(reply, &refusal);
  if (!root) {
    r.refusal = refusal;
    return r;
  }
  const std::optional<QString> type = root->attr(u"TYPE");
  if (!type) return r;
  r.message = root->text;
  if (*type == QLatin1String("REQUIRED"))
    r.verdict = UpdateVerdict::Required;
  else if (*type == QLatin1String("NOTREQUIRED"))
    r.verdict = UpdateVerdict::NotRequired;
  return r;
}

}  // namespace shell
