/*
 * Pure rules of ordering: each function takes plain values and returns a verdict, a string or a
 * plan, and none reads a file, a setting or a window. The e-mail check, the stamp and the picture
 * test serve the order's upload. The reply judge reads the notification's answer. CdDetailsFile
 * and the two join rules serve the CD order and the album list's join command.
 */
#include "order/order_rules.h"

#include "platform/http_client.h"

namespace order {

bool IsValidEmail(const QString& address) {
  if (address.contains(QLatin1Char('"'))) return false;
  if (address.contains(QLatin1String(".."))) return false;
  static const QString kRefused = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
  for (QChar c : address)
    if (kRefused.contains(c)) return false;
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  if (at <= 0) return false;
  const QString domain = address.mid(at + 1);
  if (domain.contains(QLatin1Char('@'))) return false;
  const qsizetype dot = domain.indexOf(QLatin1Char('.'));
  if (dot < 0 || dot == domain.size() - 1) return false;
  return dot > 0;
}

// HH is the 24-hour hour, so the digit strings sort the same way the times do.
QString OrderStamp(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyyMMddHHmmss"));
}

OrderReply JudgeOrderReply(const QByteArray& reply) {
  // An empty reply returns the default OrderReply, whose kind is NoConnection.
  if (reply.isEmpty()) return {};  // the request failed
  vb::StrictXmlRefusal refusal;
  const std::optional<vb::StrictXmlRoot> root = vb::ReadStrictXml(reply, &refusal);
  if (!root) return {OrderReply::NotXml, {}, refusal};
  // The service names its answer's kind in TYPE: an element without it is a web
  // server's or a proxy's page ("<h1>502</h1>"), whatever its text.
  const std::optional<QString> type = root->attr(u"TYPE");
  // A root that holds child elements, or is named html in any letter case, counts as no connection
  // even when it carries TYPE.
  if (!type || root->holdsElements || root->name.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
    return {};
  if (type->compare(QLatin1String("ERR"), Qt::CaseInsensitive) == 0)
    return {OrderReply::Refused, root->text.trimmed(), {}};
  const QString number = root->text.trimmed();
  // The text is trimmed first, so " 12345 " is accepted as "12345". An inner blank, as in "12
  // 345", an empty text or more than kMaxOrderNumber characters gives no connection.
  if (number.isEmpty() || number.size() > kMaxOrderNumber) return {};
  for (QChar c : number)
    if (!c.isPrint() || c.isSpace() || c == QChar::ReplacementCharacter) return {};
  return {OrderReply::Number, number, {}};
}

bool IsProgramPicture(const QString& fileName) {
  // Needs at least one character before ".jpg", so ".jpg" alone is refused while "_.jpg" goes on
  // to the stem test.
  if (fileName.size() < 5 || !fileName.right(4).toLower().endsWith(QLatin1String(".jpg"))) return false;
  QString stem = fileName.left(fileName.size() - 4);
  // Only one underscore is stripped: "_3.jpg" passes, "__3.jpg" leaves "_3" and fails, "_.jpg"
  // leaves nothing and fails, "a1.jpg" fails.
  if (stem.startsWith(QLatin1Char('_'))) stem.remove(0, 1);
  if (stem.isEmpty()) return false;
  for (QChar c : stem)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString NotificationQuery(const Notification& n) {
  using vb::PercentEncode;
  // A field left empty still sends its key with an empty value, as in "&LANG=".
  return QStringLiteral("ACTION=album.submit&EMAIL=") + PercentEncode(n.mail) +
         "&NAME=" + PercentEncode(n.first) + "+" + PercentEncode(n.last) + "&FILE=" + PercentEncode(n.stamp) +
         "&PAGETYPE=" + PercentEncode(n.pageType) + "&COVER=" + PercentEncode(n.cover) +
         "&ALBUMNAME=" + PercentEncode(n.albumName) + "&VERSION=" + PercentEncode(n.version) +
         "&LANG=" + PercentEncode(n.language) + "&PARTNER=" + PercentEncode(n.partner);
}

QByteArray CdDetailsFile(const QString& first, const QString& last, const QString& mail,
                         const QString& partner) {
  // Every line, the last included, ends in CR LF. Values are inserted as given, so a line break
  // inside a value adds a line.
  const QString text = QStringLiteral("First name: ") + first + "\r\nLast name: " + last +
                       "\r\nMail: " + mail + "\r\nPartner: " + partner + "\r\n";
  return ToWindows1252(text);
}

QString JoinedName(const QStringList& names) {
  // The cut counts QString characters: a joined form of 95 or fewer comes back whole, and an empty
  // list gives "".
  return names.join(QStringLiteral(" + ")).left(95);
}

JoinPlan PlanJoin(const QStringList& pageTypes) {
  JoinPlan plan;
  // The type test comes first: one code without "A4", "A5" or "LUX" refuses the whole join before
  // formats or leaves are looked at.
  for (const QString& t : pageTypes)
    if (!t.contains(QLatin1String("A4")) && !t.contains(QLatin1String("A5")) &&
        !t.contains(QLatin1String("LUX"))) {
      plan.check = JoinCheck::CheckType;
      return plan;
    }
  // An empty list passes the type test and returns Ok with an empty pageType.
  if (pageTypes.isEmpty()) return plan;
  // The first two characters are the leaf count and the rest is the format: "20A4" is 20 leaves of
  // "A4". Two characters that are not a number count as 0 leaves.
  const QString format = pageTypes.first().mid(2);
  int leaves = 0;
  for (const QString& t : pageTypes) {
    if (t.mid(2) != format) {
      plan.check = JoinCheck::CheckComp;
      return plan;
    }
    leaves += t.left(2).toInt();
  }
  const bool lux = format.contains(QLatin1String("LUX"));
  // "20A4" + "20A4" makes 40 and gives "40A4". "30A4" + "20A4" makes 50, over 40, and gives
  // CheckPages. "30LUX" + "20LUX" makes 50, within the LUX limit, and gives "50LUX".
  if (leaves % 10 != 0 || leaves > (lux ? 50 : 40) || leaves <= 0) {
    plan.check = lux ? JoinCheck::CheckPagesLUX : JoinCheck::CheckPages;
    return plan;
  }
  plan.pageType = QString::number(leaves) + format;
  return plan;
}

}  // namespace order
