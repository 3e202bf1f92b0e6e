#pragma once
// The editor's picture display: the picture fitted into the control's area, and one
// selection rectangle the user draws or moves with the mouse, in picture pixels. What
// the mouse draws or moves stays inside the picture. With an aspect set, a drawn
// selection keeps height / width = aspect. MouseMoveImage and MouseUpImage are raised only for
// the user's own mouse actions, never when code sets the selection.

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "picture/fit_rules.h"
#include "platform/imaging/image_ops.h"

namespace picture {

class ImageDisplay : public QWidget {
 public:
  explicit ImageDisplay(QWidget* parent);

  // The picture shown, with its level tables applied: made at full size on first asking
  // after the tables changed, with its rows over the cores.
  const QImage& Image() const;
  QSize ImageSize() const { return image_.size(); }
  // Saves the picture shown, with its level tables applied, as a JPEG file at `quality`:
  // the bytes of Image() saved, made a band of rows at a time. False without a picture.
  bool SaveJpeg(const QString& path, int quality) const;
  // The same bytes handed to `sink` as they are made.
  bool EncodeJpeg(int quality, const imaging::JpegSink& sink) const;
  void SetImage(QImage img);  // shows it; the selection is kept
  // Shows `img` with level tables applied (none: as it is). The screen's copy is made
  // from the reduced copy of `img`, kept while the picture and the shown size stay.
  void SetImage(QImage img, const std::optional<imaging::ChannelTables>& tables);
  void ClearImage() { SetImage(QImage()); }

  const Selection& Sel() const { return sel_; }
  void SetSel(const Selection& s);
  void ClearSel() { SetSel(Selection{}); }

  double Aspect() const { return aspect_; }
  void Aspect(double a) { aspect_ = a; }
  // The selection frame's look: its colour (red in the lowest byte) and a second value
  // (255: dashed, 0: solid).
  int SelColor() const { return selColor_; }
  void SelColor(int c);
  int SelLook() const { return selLook_; }
  void SelLook(int v);

  std::function<void()> MouseMoveImage, MouseUpImage;

  // The widget point of a picture pixel and back (for the window's tests and drag).
  QPointF ToWidget(QPointF px) const;
  QPointF ToPicture(QPointF w) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QRectF Shown() const;              // where the picture lies in the widget
  QPointF Inside(QPointF px) const;  // a picture point held inside the picture
  QImage image_;                     // the picture before the tables
  std::optional<imaging::ChannelTables> tables_;
  mutable QImage adjusted_;    // image_ with the tables, at full size; null until asked
  mutable QImage reduced_;     // image_ at the shown size
  mutable QImage shownCache_;  // reduced_ with the tables: what is painted (its buffer reused)
  mutable bool shownStale_ = true;
  Selection sel_;
  double aspect_ = 0;
  int selColor_ = 65535;
  int selLook_ = 255;
  enum class Drag { None, Draw, Move } drag_ = Drag::None;
  QPointF anchor_;  // picture pixels
  Selection start_;
};

}  // namespace picture
