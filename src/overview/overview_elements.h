#pragma once
// The element steps of the overview: the controls of one PICTURE, TEXT,
// FIXED_PICTURE or FIXED_TEXT element inside its page frame at a scale.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include "overview/overview_doc.h"
#include "overview/page_model.h"
#include "platform/xml_doc.h"

namespace overview {

// Pictures of one build, decoded beforehand at their controls' sizes; a picture that
// is not there is decoded when asked for.
class PictureCache {
 public:
  void Put(const QString& path, QSize px, const QImage& img) { images_.insert(Key(path, px), img); }
  // The picture of a file at a size in pixels; null when it cannot be read.
  QImage Get(const QString& path, QSize px);

 private:
  static QString Key(const QString& path, QSize px) {
    return path + QLatin1Char('#') + QString::number(px.width()) + QLatin1Char('x') +
           QString::number(px.height());
  }
  QHash<QString, QImage> images_;
};

// What every element step needs to know.
struct ElementContext {
  PageModel* model = nullptr;
  int page = 0;
  float scale = 1.0f;  // twips per page unit
  int picSlots = 8, txtSlots = 8;
  QString albumFolder;  // album folder with a trailing "/", "" when no album is named
  QString rootBorderColor;
  int printWidthMM = 0, pageWidthUnits = 0;
  PictureCache* pictures = nullptr;
  // Reports a picture file that exists but cannot be read (the critical box).
  void PictureLoadFailed(const QString& file) const;
};

// The file of a FILE attribute inside the album folder, "" when it cannot be there.
QString AlbumFile(const ElementContext& cx, const QString& file);
// Pixel size of a control of rect twips.
QSize PixelSize(double widthTwips, double heightTwips);
// The pixels a PICTURE or FIXED_PICTURE element's miniature takes in the overview (a
// turned box shows its picture at its unturned size), `scale` twips per page unit.
QSize ElementMiniatureSize(const vb::XmlNode& e, float scale);

// The picture box of a PICTURE of the page at its slot (writes BORDERWIDTH and PicFiles).
void BuildPictureBox(const ElementContext& cx, vb::XmlNode picture, int slot);
// The rest of the page's block of PicFiles after its last picture box.
void ClosePicFiles(const ElementContext& cx, int lastOrdinal);
// The text box of a TEXT of the page at its slot (after its defaults were written).
// Returns false when the drawn text box could not be created (the build ends).
bool BuildTextBox(const ElementContext& cx, vb::XmlNode text, int slot);
// The k-th fixed picture and fixed text of a calendar page.
void BuildFixedPicture(const ElementContext& cx, vb::XmlNode element, int ordinal);
void BuildFixedText(const ElementContext& cx, vb::XmlNode element, int ordinal);

// A TEXT's stored text with each "<RETURN/>" made a CR LF.
QString StoredText(const vb::XmlNode& e);

}  // namespace overview
