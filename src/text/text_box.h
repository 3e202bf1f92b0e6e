#pragma once
// A text box of the page model and its TEXT element: the slot lookup, the Tag
// ("ALIGN|angle#text"), the two forms of a box (drawn text box or outlined placeholder)
// and the commit of a new text.

#include <QString>

#include <cstdint>

#include "platform/xml_doc.h"

namespace vb {
class ContainerWidget;
class Frame;
}  // namespace vb

namespace text {

// The k-th TEXT element of the slot's page, found by position (the root's child
// (slot - 1) \ TxtSlots), counting TEXT elements only. Raises error 91 when missing.
vb::XmlNode TextElement(int slot);

// Parts of a Tag (album::TextTag): before the first "|", between it and the first "#",
// after the "#".
QString TagAlign(const QString& tag);
QString TagAngle(const QString& tag);
QString TagText(const QString& tag);
// The Tag with its angle field replaced.
QString TagWithAngle(const QString& tag, int angle);

// Line breaks as stored in a TEXT element and back (only CR LF pairs are converted).
QString ToStoredText(const QString& text);
QString FromStoredText(const QString& stored);

// The settings a commit takes from its source (the editor's edit field, the defaults).
struct TextSource {
  QString FontName;
  float FontSize = 12;
  int32_t ForeColor = 0xFF0000;
  bool FontUnderline = false;
  bool FontBold = false;
  bool FontItalic = false;
};

// The attribute values a commit writes: SIZE, EMPH.
QString SizeValue(float fontSize);  // whole points, half to even, and "pt"
QString EmphValue(bool bold, bool italic);

// Lays the placeholder's outline on its outermost ring of pixels; ShowOutline also
// shows the four lines.
void LayOutline(int slot);
void ShowOutline(int slot);
// Loads the slot's placeholder into a page frame with its four outline lines.
vb::Frame& LoadPlaceholder(int slot, vb::ContainerWidget* page);
// The slot's placeholder replaced by a drawn box (Tag and place taken over), and back.
void PlaceholderToDrawn(int slot);
void DrawnToPlaceholder(int slot);

// Commits `text` (CR LF line breaks) to the text box of `slot`: writes the TEXT
// element, shows the box drawn or as its placeholder, draws the text at its screen
// size and marks the album changed.
void TextCopy(const TextSource& source, int slot, const QString& text);

}  // namespace text
