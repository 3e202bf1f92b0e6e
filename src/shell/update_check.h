#pragma once
// The start-up update check: the request's query and what a reply of the web
// service asks for.

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/xml_strict.h"

namespace shell {

constexpr const char* kProgramVersion = "2.9a";

// "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=..&PARTNER=..", values percent-encoded.
QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode);

enum class UpdateVerdict { Nothing, Required, NotRequired };
struct UpdateReply {
  UpdateVerdict verdict = UpdateVerdict::Nothing;
  QString message;                              // the root element's text
  std::optional<vb::StrictXmlRefusal> refusal;  // why the reply was not read, when it was not
};
// The reply's bytes as received, read by the order reply's rules (vb::ReadStrictXml: in
// the encoding it declares, no document type). Only a reply so read whose root carries
// TYPE "REQUIRED" or "NOTREQUIRED" (exactly) asks for anything; an empty, truncated or
// non-XML reply asks for nothing.
UpdateReply ParseUpdateReply(const QByteArray& reply);

}  // namespace shell
