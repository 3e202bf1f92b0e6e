#pragma once
// The strict reading of an XML text that a peer sends (the web service's replies): the
// document loader is lenient (it stops at a NUL, keeps the first of a repeated attribute,
// keeps an unknown reference as text and ignores what follows the root element), so a
// reply that must be taken exactly as sent is read here, by the rules of XML 1.0 in full,
// with expat.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vb {

// The root element of a document read strictly, with every reference resolved, line ends
// made LF and attribute values normalised as XML 1.0 prescribes.
struct StrictXmlRoot {
  QString name;
  std::vector<std::pair<QString, QString>> attributes;  // in the document's order
  QString text;                                         // all character data inside the root
  bool holdsElements = false;                           // an element inside the root

  // The value of the attribute `attrName`; nullopt when the root has none.
  std::optional<QString> attr(QStringView attrName) const;
};

// Why a document was refused: where the reader stopped (line and column from 1) and what
// it found there, in the parser's words.
struct StrictXmlRefusal {
  int line = 0;
  int column = 0;
  QString what;
};

// The root element when `bytes` are, whole, one well-formed XML 1.0 document without a
// document type; nullopt otherwise, with the reason in `refusal` when given. Well-formed
// means among others: characters XML allows only (no NUL), each attribute once on an
// element, no "<" in a value, every reference a predefined entity or a character
// reference to an allowed character, an XML declaration only at the very start and in
// its own syntax (version 1.x), tags that match, and only comments, processing
// instructions and blanks beside the root. Elements nest at most 256 deep. Names take
// their characters from XML 1.0's fourth edition, as expat does: a name with one of the
// letters the fifth edition added (U+FEFF, CJK extension A, ...) refuses the document. The encoding
// is UTF-8 unless a byte order mark says UTF-16 or the declaration names ISO-8859-1,
// windows-1252 or US-ASCII; another one, one that differs from the byte order mark's,
// or bytes not in it refuse the document. A document type is refused whatever it holds:
// no reply may declare entities.
std::optional<StrictXmlRoot> ReadStrictXml(const QByteArray& bytes, StrictXmlRefusal* refusal = nullptr);

}  // namespace vb
