#include "app/error_reporter.h"

#include "app/text_table.h"
#include "app/web_requests.h"
#include "platform/prompts.h"

namespace {

bool Logged(const vb::XmlDoc& log, int number, const QString& procedure, int line) {
  if (!log.hasChildNodes()) return false;
  for (const vb::XmlNode& e : log.root().children("ERROR")) {
    bool okN = false, okL = false;
    const long long n = e.attr("NUMBER").toLongLong(&okN);
    const long long l = e.attr("LINE").toLongLong(&okL);
    if (okN && okL && n == number && e.attr("SUB") == procedure && l == line) return true;
  }
  return false;
}

// The description in the program's language: the error number's own text gives way to
// the language file's, and what the error is about follows it as before.
QString ShownDescription(int number, const QString& description) {
  const QString own = vb::ErrorText(number);
  const QString section = QStringLiteral("RunErrors");
  QString local = GetFromINI(section, QString::number(number));
  if (local.isEmpty()) local = GetFromINI(section, QStringLiteral("Other"));
  if (local.isEmpty() || !description.startsWith(own)) return description;
  const QString rest = description.mid(own.size());
  // What the error is about follows a colon as the language writes it.
  if (rest.startsWith(QStringLiteral(": "))) return Labelled(local, rest.mid(2));
  return local + rest;
}

}  // namespace

vb::XmlDoc& oErrorDOM() {
  static vb::XmlDoc log;
  return log;
}

void ReleaseErrorLog() {
  oErrorDOM().clear();
}

void LogRefusedReply(const QString& procedure, const vb::StrictXmlRefusal& refusal) {
  vb::XmlDoc& log = oErrorDOM();
  if (!log.hasChildNodes()) log.createRoot("ERRORS");
  vb::XmlNode e = log.root().appendChild("REFUSED");
  e.setAttr("SUB", procedure);
  e.setAttr("LINE", refusal.line);
  e.setAttr("COLUMN", refusal.column);
  e.setAttr("REASON", refusal.what);
}

void InstallErrorReporter() {
  vb::SetErrorReporter(&HandleError);
}

void HandleError(const vb::VbError& err, const QString& procedure, int line) {
  // Take the error as it is now; nothing below may change what is reported.
  const int number = err.number;
  const QString description = err.description;
  vb::XmlDoc& log = oErrorDOM();

  // Steps 1 to 3 work on the log itself. Their failures are not reported through
  // the log they could not use (that would repeat forever); the report goes on.
  try {
    if (Logged(log, number, procedure, line)) return;
    if (!log.hasChildNodes()) log.createRoot("ERRORS");
    vb::XmlNode e = log.root().appendChild("ERROR");
    e.setAttr("NUMBER", number);
    e.setAttr("SUB", procedure);
    e.setAttr("LINE", line);
  } catch (...) {
  }

  vb::Trap t("modGlobal:HandleError");
  bool offline = true;
  t(4, [&] { offline = CheckInternet(); });
  if (!offline) {
    t(5, [&] {
      const TextTable& T = Texts();
      const QString query = WebServiceQuery("CLIENTERROR", {{"NUMBER", QString::number(number)},
                                                            {"SUB", procedure},
                                                            {"LINE", QString::number(line)},
                                                            {"VERSION", kProgramVersion},
                                                            {"LANG", T.LanguageCode},
                                                            {"PARTNER", T.PartnerCode}});
      InetGetURL(WebServiceURL(query));  // the reply is not examined
    });
  } else {
    t(6, [&] {
      const QString g = QStringLiteral("modGlobal");
      QString text = GetFromINI(g, QStringLiteral("ErrReport1"),
                                {QString::number(number), procedure, QString::number(line)});
      if (!description.isEmpty()) text += "\r\n" + ShownDescription(number, description);
      text += "\r\n\r\n" + GetFromINI(g, QStringLiteral("ErrReport2"), {kMakerSupportMail});
      vb::MsgBox(text, vb::vbOKOnly | vb::vbCritical, Texts().AppName);
    });
  }
}
