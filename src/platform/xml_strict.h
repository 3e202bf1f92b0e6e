#pragma once
// The strict reading of an XML text that a peer sends: the document loader is lenient
// (it stops at a NUL, keeps an unknown reference as text and ignores what follows the
// root element), so a reply that must be taken exactly as sent is judged here first.

#include <QByteArray>

namespace vb {

// True when `bytes` are, whole, one well-formed document: valid UTF-8 holding only
// characters XML 1.0 allows (no NUL), an XML declaration only at the start and naming
// no encoding but UTF-8, no document type (so no entity of its own), every reference a
// predefined entity or a character reference to an allowed character, and nothing but
// blanks after the root element.
bool IsStrictXml(const QByteArray& bytes);

}  // namespace vb
