#pragma once
// What the overview builder reads from and writes into the album document, apart
// from any control: the shape checks, the attribute defaults and the background
// file look-up.

#include <QString>
#include <QStringList>

#include "overview/album_check.h"
#include "platform/xml_doc.h"

namespace overview {

// Root name and per-page element counts of a document.
AlbumShape ShapeOfDocument(const vb::XmlDoc& doc);

// Default text font and size (the user's settings, or "Times New Roman" and "12pt").
struct TextDefaults {
  QString font = QStringLiteral("Times New Roman");
  QString size = QStringLiteral("12pt");
};

// Missing or empty FONT, SIZE, HALIGN, ROTATION and UNDERLINE of a TEXT get their
// defaults; other attributes are left alone.
void ApplyTextDefaults(vb::XmlNode text, const TextDefaults& defaults);
// A missing or empty BORDERWIDTH of a PICTURE becomes "0.0".
void ApplyPictureDefaults(vb::XmlNode picture);

// The background named by element's BACKGROUND: when the file is in neither the
// library folders (the user's, then the supplied one) nor the album folder the attribute
// becomes defaultName; returns the file to load (album folder first), "" when there is
// none. Every folder ends in "/". A name that is not a plain file name counts as missing.
QString ResolveBackground(vb::XmlNode element, const QStringList& libraryFolders, const QString& albumFolder,
                          const QString& defaultName);

}  // namespace overview
