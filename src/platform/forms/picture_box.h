#pragma once
// PictureBox and Frame: windowed containers.
//
// A picture box shows its BackColor, its Picture at the top left corner and a
// persistent drawing layer (PSet, DrawLine, PaintPicture, Print) that Cls clears.
// Coordinates of the drawing methods are in the box's own ScaleMode units.
// Image() is a snapshot of what the box shows inside its border.
// The drawing layer exists only once something is drawn, and covers at most
// kMaxLayerPx pixels each way from the top left corner (more than any screen
// shows): what is drawn beyond is dropped, so a box sized from a damaged file
// never takes gigabytes.

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>

#include "platform/forms/container.h"

namespace vb {

class PictureBox : public Windowed<ContainerWidget> {
 public:
  static constexpr int kMaxLayerPx = 4096;

  PictureBox(QString name, ContainerWidget* container);

  const QImage& Picture() const { return picture_; }
  void Picture(const QImage& pic);
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool a);
  bool AutoRedraw() const { return autoRedraw_; }
  void AutoRedraw(bool a) { autoRedraw_ = a; }

  int32_t ForeColor() const { return foreColor_; }
  void ForeColor(int32_t c) { foreColor_ = c; }
  int DrawWidth() const { return drawWidth_; }
  void DrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px; }
  FontSpec& Font() { return font_; }
  const FontSpec& Font() const { return font_; }
  void FontName(const QString& n) { font_.Name = n; }
  void FontSize(double pt) { font_.Size = pt; }
  void FontBold(bool b) { font_.Bold = b; }
  void FontItalic(bool b) { font_.Italic = b; }
  void FontUnderline(bool b) { font_.Underline = b; }
  void FontStrikethru(bool b) { font_.Strikethrough = b; }

  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void CurrentX(double v) { currentX_ = v; }
  void CurrentY(double v) { currentY_ = v; }

  // Clears the drawing layer and puts CurrentX/Y at 0.
  void Cls();
  void PSet(double x, double y, int32_t colour);
  // The colour number of a shown pixel, -1 outside the box.
  int32_t Point(double x, double y) const;
  // A line, or with box a rectangle (filled with fill) from (x1, y1) to (x2, y2).
  void DrawLine(double x1, double y1, double x2, double y2, int32_t colour, bool box = false,
                bool fill = false);
  // Paints a picture at (x, y); with w and h it is stretched to that size, a negative
  // width mirrors it left to right (and a negative height top to bottom).
  void PaintPicture(const QImage& pic, double x, double y);
  void PaintPicture(const QImage& pic, double x, double y, double w, double h);
  void PaintPicture(const QImage& pic, double x, double y, double w, double h, double sx, double sy,
                    double sw, double sh);
  // Prints a text at CurrentX/CurrentY; then CurrentX is 0 and CurrentY one line lower.
  void Print(const QString& text);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;
  // Paints on the drawing layer with a painter in pixels of the client area (rotated
  // text, polygon copies and other drawing the methods above do not cover).
  void Draw(const std::function<void(QPainter&)>& paint);
  // What the box shows inside its border: back colour, picture and drawing (at
  // most kMaxLayerPx each way).
  QImage Image() const;
  // The pixels of Image() inside `within` whose colour is not `colour`, as a shape for
  // ContainerWidget::Shape: an image of Image()'s size, opaque at those pixels and clear
  // elsewhere; null where there are none (the box's drawing is read where it shows as it
  // stands). A drawing that is its own shape (a text: letters on nothing, none of them in
  // `colour` or outside `within`) is returned itself, shared.
  QImage PixelsOtherThan(QRgb colour, const QRect& within) const;
  // The drawing layer (transparent where nothing was drawn; null until something is).
  const QImage& DrawingLayer() const { return layer_; }
  void Refresh() { update(); }

  void CopyFrom(const PictureBox& t);

 protected:
  void PaintBackground(QPainter& p, const QRect& r) override;
  bool PaintShapeAsItStands(QPainter& p, const QRect& r) override;
  void ApplyGeometry() override;

 private:
  QSize ClientPx() const;
  QSize LayerPx() const;
  void EnsureLayer();
  QRectF ToPx(double x, double y, double w, double h) const;
  QImage picture_;
  QImage layer_;
  bool autoSize_ = false;
  bool autoRedraw_ = false;
  int32_t foreColor_ = vbBlack;
  int drawWidth_ = 1;
  FontSpec font_;
  double currentX_ = 0, currentY_ = 0;
};

class Frame : public Windowed<ContainerWidget> {
 public:
  Frame(QString name, ContainerWidget* container);
  const QString& Caption() const { return caption_; }
  void Caption(const QString& c);
  void CopyFrom(const Frame& t);
  // The caption's baseline, from the frame's top: the font's ascent, or lower where a
  // capital's accent ("É") rises above it, so that the caption is drawn whole.
  int CaptionBaseline() const;

 protected:
  void PaintBackground(QPainter& p, const QRect& r) override;

 private:
  QString caption_;
};

}  // namespace vb
