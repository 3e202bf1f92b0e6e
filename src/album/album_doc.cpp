/*
 * Loads, saves and queries album XML documents. Every load goes through LoadWith, which runs the
 * parse under a trap and turns a false result or a trapped error into a ParseError answer. That
 * answer carries the document's parse record, which ParseErrorText renders in the program's
 * language. Saves go through DOMStage, which serializes the document and stages the bytes, turning
 * any exception into SaveFailed. The other helpers work on elements: finding a file name, locating
 * a slot's element, storing rotation offsets, converting line breaks to and from the stored mark,
 * and cleaning unsafe characters.
 */
#include "album/album_doc.h"

#include <string_view>

#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "platform/fs_util.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

Answer LoadWith(vb::XmlDoc& doc, const QString& proc, const std::function<bool()>& parse) {
  vb::Trap trap(proc);
  bool ok = false;
  const bool ran = trap(1, [&] { ok = parse(); });
  // A parse that threw leaves ok false just like one that returned false; both cases take the
  // document's own parseError as the record.
  if (ran && ok) return {};
  Answer a = Say(Said::ParseError);
  a.parse = doc.parseError();
  return a;
}

}  // namespace

namespace {

// The parse failure in the program's language; the parser's own words where no kind applies.
QString ParseReason(const vb::XmlParseError& e) {
  using K = vb::XmlErrorKind;
  static const std::pair<K, const char*> kKeys[] = {
      {K::Unreadable, "oDOM.parseError.Unreadable"}, {K::Memory, "oDOM.parseError.Memory"},
      {K::Markup, "oDOM.parseError.Markup"},         {K::Attribute, "oDOM.parseError.Attribute"},
      {K::CharData, "oDOM.parseError.CharData"},     {K::EndTag, "oDOM.parseError.EndTag"},
      {K::NoRoot, "oDOM.parseError.NoRoot"},         {K::SecondRoot, "oDOM.parseError.SecondRoot"},
      {K::TooDeep, "oDOM.parseError.TooDeep"},       {K::EndsEarly, "oDOM.parseError.EndsEarly"},
  };
  for (const auto& [kind, key] : kKeys) {
    if (kind != e.kind) continue;
    // Every message gets kMaxXmlDepth as its one value, so the TooDeep text can name the limit.
    return GetFromINI(QStringLiteral("frmBrenvix"), QString::fromLatin1(key),
                      {QString::number(vb::kMaxXmlDepth)});
  }
  return e.reason;
}

}  // namespace

QString ParseErrorText(const vb::XmlParseError& e) {
  const QString s = QStringLiteral("frmBrenvix");
  QString t = IniText(s, QStringLiteral("oDOM.parseError")) + QStringLiteral("\n\n");
  t += IniText(s, QStringLiteral("oDOM.parseError.Line")) + QLatin1Char(' ') + QString::number(e.line) + '\n';
  t += IniText(s, QStringLiteral("oDOM.parseError.linepos")) + QLatin1Char(' ') + QString::number(e.linepos) +
       '\n';
  t += IniText(s, QStringLiteral("oDOM.parseError.srcText")) + QLatin1Char(' ') + e.srcText + '\n';
  t += IniText(s, QStringLiteral("oDOM.parseError.errorCode")) + QLatin1Char(' ') +
       QString::number(e.errorCode) + '\n';
  // The reason comes last, after the line, position, source text and error code, each label read
  // from the same section.
  t += IniText(s, QStringLiteral("oDOM.parseError.reason")) + QLatin1Char(' ') + ParseReason(e);
  return t;
}

Answer DOMLoad(vb::XmlDoc& doc, const QString& path, QByteArray* read) {
  return LoadWith(doc, QStringLiteral("modGlobal:DOMLoad"), [&] { return doc.load(path, read); });
}

Answer DOMLoadFrom(vb::XmlDoc& doc, const vb::HeldFolder& folder, const QString& name, QByteArray* read,
                   qint64 maxBytes) {
  return LoadWith(doc, QStringLiteral("modGlobal:DOMLoad"),
                  [&] { return doc.load(folder, name, read, maxBytes); });
}

Answer DOMLoadXML(vb::XmlDoc& doc, const QString& xml) {
  return LoadWith(doc, QStringLiteral("modGlobal:DOMLoadXML"), [&] { return doc.loadXml(xml); });
}

Answer DOMSave(const vb::XmlDoc& doc, const QString& path, QByteArray* written) {
  return DOMStage(doc, path, path, written);
}

Answer DOMStage(const vb::XmlDoc& doc, const QString& path, const QString& staged, QByteArray* written,
                const vb::HeldFolder* in, vb::StagedLock* lock) {
  bool ok = false;
  // Serializing or staging may throw; any exception ends as SaveFailed, just like a false return.
  try {
    const QByteArray bytes = doc.toBytes();
    ok = vb::StageFile(path, staged, bytes, nullptr, in, lock);
    // written receives the bytes only after staging succeeded, so on failure it keeps what it
    // held.
    if (ok && written) *written = bytes;
  } catch (...) {
    ok = false;
  }
  if (!ok) return Say(Said::SaveFailed, {path});
  return {};
}

bool FigInDOM(const QString& fileName) {
  return FigInDOM(Album().oDOM, fileName);
}

bool FigInDOM(const vb::XmlDoc& doc, const QString& fileName) {
  const vb::XmlNode root = doc.root();
  if (!root) return false;
  auto matches = [&](const vb::XmlNode& n, const QString& attr) {
    const auto v = n.getAttr(attr);
    // Only the stored value is lowered, so fileName must already be lower case to match.
    return v && v->toLower() == fileName;
  };
  // The root's and every page's BACKGROUND are checked before any picture's FILE.
  if (matches(root, QStringLiteral("BACKGROUND"))) return true;
  const auto pages = root.children(QStringLiteral("PAGE"));
  for (const auto& page : pages)
    if (matches(page, QStringLiteral("BACKGROUND"))) return true;
  for (const auto& page : pages)
    for (const auto& e : page.children()) {
      const QString n = e.name();
      if ((n == QLatin1String("PICTURE") || n == QLatin1String("FIXED_PICTURE")) &&
          matches(e, QStringLiteral("FILE")))
        return true;
    }
  return false;
}

vb::XmlNode SlotElement(const QString& name, int slot, int blockSize) {
  if (slot < 1 || blockSize < 1) return {};
  const vb::XmlNode page = Album().oDOM.root().child(PageOfSlot(slot, blockSize) - 1);
  // A missing page gives an empty node, and so does a slot beyond the page's elements of that
  // name.
  if (!page) return {};
  const std::vector<vb::XmlNode> list = page.children(name);
  const int k = OrdinalOfSlot(slot, blockSize);
  return k <= int(list.size()) ? list[size_t(k - 1)] : vb::XmlNode();
}

void SetTranslations(vb::XmlNode e) {
  const auto rotation = e.getAttr(QStringLiteral("ROTATION"));
  // Without ROTATION nothing is written, and the element keeps whatever translation attributes it
  // had.
  if (!rotation) return;
  vb::Trap trap(QStringLiteral("modGlobal:SetTranslations"));
  const bool ok = trap(1, [&] {
    auto number = [](const QString& s) {
      // A non-numeric value raises inside the trap; ok is then false, and both offsets are set to
      // 0 below.
      if (!vb::IsNumeric(s)) vb::Raise(vb::ErrTypeMismatch);
      return vb::Val(s);
    };
    const double r = number(*rotation);
    std::optional<Translation> t;
    // A zero rotation needs no sizes, so the size attributes are not read and cannot raise.
    if (r == 0) {
      t = ComputeTranslations(0, {}, {}, 0, 0);
    } else {
      t = ComputeTranslations(r, e.attr(QStringLiteral("WIDTH")), e.attr(QStringLiteral("HEIGHT")),
                              number(e.attr(QStringLiteral("WIDTH2"))),
                              number(e.attr(QStringLiteral("HEIGHT2"))));
    }
    // No translation leaves both attributes as they were, and the trap does not count this as a
    // failure.
    if (!t) return;
    e.setAttr(QStringLiteral("TRANSLATION_X"), t->x);
    e.setAttr(QStringLiteral("TRANSLATION_Y"), t->y);
  });
  if (!ok) {
    e.setAttr(QStringLiteral("TRANSLATION_X"), "0");
    e.setAttr(QStringLiteral("TRANSLATION_Y"), "0");
  }
}

QString TextToStored(const QString& text) {
  QString s = text;
  // \r\n is replaced first so that a Windows break becomes one mark, not two.
  s.replace(QStringLiteral("\r\n"), QString::fromLatin1(kReturnMark));
  s.replace(QLatin1Char('\n'), QString::fromLatin1(kReturnMark));
  s.replace(QLatin1Char('\r'), QString::fromLatin1(kReturnMark));
  return s;
}

QString StoredToText(const QString& stored) {
  QString s = stored;
  // The round trip is not exact: text that held \r\n or a lone \r comes back with \n.
  s.replace(QString::fromLatin1(kReturnMark), QStringLiteral("\n"));
  return s;
}

QString ElementText(const vb::XmlNode& e) {
  return StoredToText(e.text());
}

void SetElementText(vb::XmlNode e, const QString& text) {
  e.setText(TextToStored(text));
}

namespace {
// The safe form of a stored value in `safe`; true when it differs.
bool NeedsCleaning(const char* value, QByteArray& safe) {
  const QString text = QString::fromUtf8(value);
  const QString clean = vb::XmlSafeText(text);
  // safe is written only when the text changes; otherwise it keeps its earlier content.
  if (clean == text) return false;
  safe = clean.toUtf8();
  return true;
}
}  // namespace

bool CleanDocumentTexts(vb::XmlDoc& doc) {
  struct Walker : pugi::xml_tree_walker {
    bool changed = false;
    QByteArray safe;
    bool for_each(pugi::xml_node& n) override {
      // The values of text and CDATA nodes are replaced by their XmlSafeText form wherever it
      // differs.
      if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && NeedsCleaning(n.value(), safe)) {
        n.set_value(safe.constData());
        changed = true;
      }
      if (n.type() != pugi::node_element) return true;
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string_view name = a.name();
        // A name with such a character is refused where it is used; cleaned, it could
        // name another file.
        if (name == "FILE" || name == "BACKGROUND") continue;
        if (NeedsCleaning(a.value(), safe)) {
          a.set_value(safe.constData());
          changed = true;
        }
      }
      // Returning true keeps the walk going to the end of the tree.
      return true;
    }
  } walker;
  // traverse visits every descendant of the document node, so the root element and all its pages
  // are walked.
  doc.documentNode().raw().traverse(walker);
  return walker.changed;
}

}  // namespace album
