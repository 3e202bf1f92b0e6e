/*
 * Builds the update-check request's query from the program version and the two given codes, and
 * turns the reply's bytes into a verdict, the root element's text and, when the XML was not read,
 * the reason it was refused.
 */
#include "shell/update_check.h"

#include "platform/http_client.h"

namespace shell {

QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode) {
  using vb::PercentEncode;
  return "ACTION=UPDATECHECK2&VERSION=" + PercentEncode(kProgramVersion) +
         "&LANG=" + PercentEncode(languageCode) + "&PARTNER=" + PercentEncode(partnerCode);
}

UpdateReply ParseUpdateReply(const QByteArray& reply) {
  UpdateReply r;
  // An empty reply leaves the verdict Nothing and sets no refusal, so it counts as unread without
  // being refused.
  if (reply.isEmpty()) return r;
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
