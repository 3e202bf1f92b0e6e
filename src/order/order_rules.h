#pragma once
// The pure rules of ordering and of the album list's commands: the e-mail check, the
// order stamp, the pictures an order sends, the notification's query, the CD details
// file, and the join's name and leaves rules.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/xml_strict.h"

namespace order {

// The syntax check of an e-mail address; pure, never raises.
bool IsValidEmail(const QString& address);

// 14 digits: "yyyyMMdd" and "hhmmss" (hours 00 to 23) of the local time t.
QString OrderStamp(const QDateTime& t);

// A picture file the program made in an album folder: a numbered background ("01.jpg")
// or a placed picture's copy ("_3.jpg"); the extension compared without letter case.
bool IsProgramPicture(const QString& fileName);

// The order notification's query. Every value is percent-encoded; NAME is the encoded
// first and last name joined by a raw "+", which the service reads as a blank.
struct Notification {
  QString mail, first, last, stamp, pageType, cover, albumName, version, language, partner;
};
QString NotificationQuery(const Notification& n);

// The notification's reply as received, judged whole. A reply that is not a well-formed
// XML 1.0 document without a document type (vb::ReadStrictXml: UTF-8 unless it declares
// another encoding the reader knows) is NotXml, with the reader's reason in `unread`.
// Of a document only the service's own form counts: one root element that carries TYPE
// and holds nothing but text; not an HTML page.
// TYPE "ERR" (any letter case) is a refusal with the root's text, trimmed, as its
// message ("" when the service gave none); otherwise the text is the order number,
// which must be one token of at most kMaxOrderNumber printable characters, never the
// replacement character. Anything else, an empty reply included, counts as no connection.
constexpr int kMaxOrderNumber = 40;
struct OrderReply {
  enum Kind { NoConnection, NotXml, Refused, Number } kind = NoConnection;
  QString text;                                // the refusal's message or the order number
  std::optional<vb::StrictXmlRefusal> unread;  // why the reader refused a reply that is NotXml
};
OrderReply JudgeOrderReply(const QByteArray& reply);

// The CD order's details file: four lines ended by CR LF, in windows-1252 (the print
// service reads ANSI text); a character outside that code page becomes "?".
QByteArray CdDetailsFile(const QString& first, const QString& last, const QString& mail,
                         const QString& partner);
using vb::ToWindows1252;

// The name of joined albums: the names joined by " + ", cut to 95 characters (so it may
// end inside a name or inside " + ", in a blank or a plus sign).
QString JoinedName(const QStringList& names);

// The leaves rule of a join.
enum class JoinCheck { Ok, CheckType, CheckComp, CheckPages, CheckPagesLUX };
struct JoinPlan {
  JoinCheck check = JoinCheck::Ok;
  QString pageType;  // of the joined album when Ok: total leaves and album 1's format part
};
// The page-type codes of the selected albums in list order.
JoinPlan PlanJoin(const QStringList& pageTypes);

}  // namespace order
