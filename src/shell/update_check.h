#pragma once
// The start-up update check: the request's query and what a reply of the web
// service asks for.

#include <QString>

namespace shell {

constexpr const char* kProgramVersion = "2.9a";

// "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=..&PARTNER=..", values percent-encoded.
QString UpdateCheckQuery(const QString& languageCode, const QString& partnerCode);

enum class UpdateVerdict { Nothing, Required, NotRequired };
struct UpdateReply {
  UpdateVerdict verdict = UpdateVerdict::Nothing;
  QString message;  // the root element's text
};
// Only a well-formed XML reply whose root carries TYPE "REQUIRED" or "NOTREQUIRED"
// (exactly) asks for anything; an empty, truncated or non-XML reply asks for nothing.
UpdateReply ParseUpdateReply(const QString& reply);

}  // namespace shell
