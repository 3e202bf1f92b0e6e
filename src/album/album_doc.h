#pragma once
// Shared helpers of every XML document: loading and saving with their answers, the file-name test of the open
// album, the offsets of a turned picture box, and the line-break rule of stored texts.

#include <QByteArray>
#include <QString>

#include "album/album_answer.h"
#include "platform/xml_doc.h"

namespace vb {
class HeldFolder;
class StagedLock;
}  // namespace vb

namespace album {

// Parses a file / a text into doc. On failure answers ParseError with the parser's
// record; doc is then empty. *read (when given) takes the file's bytes.
Answer DOMLoad(vb::XmlDoc& doc, const QString& path, QByteArray* read = nullptr);
Answer DOMLoadXML(vb::XmlDoc& doc, const QString& xml);
// The file `name` of the folder held (vb::XmlDoc::load), its bytes in *read.
Answer DOMLoadFrom(vb::XmlDoc& doc, const vb::HeldFolder& folder, const QString& name, QByteArray* read,
                   qint64 maxBytes);
// The text of the parse-error box for a parse record.
QString ParseErrorText(const vb::XmlParseError& e);

// Writes doc to path atomically. On failure answers SaveFailed with the path; the old
// file stays as it was. `written` receives the bytes.
Answer DOMSave(const vb::XmlDoc& doc, const QString& path, QByteArray* written = nullptr);
// The same, with the bytes left at `staged` beside path (vb::StageFile) for the caller
// to put in place: path itself is not touched. `lock` takes the staged file's lock, which
// the caller holds until its save is done.
Answer DOMStage(const vb::XmlDoc& doc, const QString& path, const QString& staged, QByteArray* written,
                const vb::HeldFolder* in = nullptr, vb::StagedLock* lock = nullptr);

// True when the open album names the (lower-case) file: the root's or a page's
// BACKGROUND, or the FILE of a PICTURE or FIXED_PICTURE, compared lower-cased.
bool FigInDOM(const QString& fileName);
// The same for the album in doc.
bool FigInDOM(const vb::XmlDoc& doc, const QString& fileName);

// The element called `name` that fills a slot numbered in blocks of blockSize: the
// OrdinalOfSlot-th such element of page PageOfSlot. Null when there is none.
vb::XmlNode SlotElement(const QString& name, int slot, int blockSize);

// Writes TRANSLATION_X and TRANSLATION_Y of a turned PICTURE element.
void SetTranslations(vb::XmlNode e);

// Texts of TEXT and FIXED_TEXT elements: each line break is stored as "<RETURN/>".
inline const char* kReturnMark = "<RETURN/>";
QString TextToStored(const QString& text);    // "a\nb" -> "a<RETURN/>b"
QString StoredToText(const QString& stored);  // "a<RETURN/>b" -> "a\nb"
QString ElementText(const vb::XmlNode& e);
void SetElementText(vb::XmlNode e, const QString& text);

// Cleans a loaded document of the characters an XML 1.0 file cannot carry
// (vb::XmlSafeText), which an older version wrote as character references: every
// text and every attribute but the file names (FILE, BACKGROUND), which stay as they
// are and so are refused as names; true when something changed.
bool CleanDocumentTexts(vb::XmlDoc& doc);

}  // namespace album
