#pragma once
// The light-weight controls: Line, Shape, Image and Label. They have no window of
// their own; their container paints them beneath its child widgets and hit-tests
// Image and Label for mouse and drag events (lines and shapes take no input).

#include <QImage>

#include "platform/forms/container.h"

namespace vb {

// Border styles of lines and shapes.
enum LineStyleConst : int { vbTransparent = 0, vbBSSolid = 1, vbBSDash = 2, vbBSDot = 3, vbBSDashDot = 4 };

class Line : public LightControl {
 public:
  Line(QString name, ContainerWidget* container);
  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  void X1(double v) { SetEnds(v, y1_, x2_, y2_); }
  void Y1(double v) { SetEnds(x1_, v, x2_, y2_); }
  void X2(double v) { SetEnds(x1_, y1_, v, y2_); }
  void Y2(double v) { SetEnds(x1_, y1_, x2_, v); }
  void SetEnds(double x1, double y1, double x2, double y2);
  int BorderWidth() const { return borderWidth_; }  // pixels
  void BorderWidth(int px);
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int s);
  int32_t BorderColor() const { return color_; }
  void BorderColor(int32_t c);

  void Paint(QPainter& p) const override;
  QRect DirtyRect() const override;
  QRect PixelRect() const override;
  void CopyFrom(const Line& t);

 private:
  QPointF End(double x, double y) const;
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int borderWidth_ = 1;
  int borderStyle_ = vbBSSolid;
  int32_t color_ = vbBlack;
};

enum ShapeConst : int { vbShapeRectangle = 0, vbShapeSquare = 1, vbShapeOval = 2, vbShapeCircle = 3 };

class Shape : public LightControl {
 public:
  Shape(QString name, ContainerWidget* container);
  int ShapeKind() const { return shape_; }
  void ShapeKind(int s);
  int BorderWidth() const { return borderWidth_; }  // pixels
  void BorderWidth(int px);
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int s);
  int32_t BorderColor() const { return borderColor_; }
  void BorderColor(int32_t c);
  // Fill: FillStyle 0 solid, 1 transparent (the default).
  int FillStyle() const { return fillStyle_; }
  void FillStyle(int s);
  int32_t FillColor() const { return fillColor_; }
  void FillColor(int32_t c);
  // Back: BackStyle 0 transparent (the default), 1 opaque in BackColor.
  int BackStyle() const { return backStyle_; }
  void BackStyle(int s);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);
  // Ovals and circles drawn with smoothed edges, at the resolution of the device.
  void Smooth(bool s) { smooth_ = s; }

  void Paint(QPainter& p) const override;
  QRect DirtyRect() const override;
  void CopyFrom(const Shape& t);

 private:
  int shape_ = vbShapeRectangle;
  int borderWidth_ = 1;
  int borderStyle_ = vbBSSolid;
  int32_t borderColor_ = vbBlack;
  int fillStyle_ = 1;
  int32_t fillColor_ = vbBlack;
  int backStyle_ = 0;
  int32_t backColor_ = vbWhite;
  bool smooth_ = false;
};

class Image : public LightControl {
 public:
  Image(QString name, ContainerWidget* container);
  const QImage& Picture() const { return picture_; }
  // Without Stretch the control takes the picture's size.
  void Picture(const QImage& pic);
  bool Stretch() const { return stretch_; }
  void Stretch(bool s);
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int s);

  void Paint(QPainter& p) const override;
  bool Hit(const QPointF& px) const override;
  void CopyFrom(const Image& t);

 private:
  void FitToPicture();
  QImage picture_;
  bool stretch_ = false;
  int borderStyle_ = 0;
};

class Label : public LightControl {
 public:
  Label(QString name, ContainerWidget* container);
  const QString& Caption() const { return caption_; }
  void Caption(const QString& c);
  int Alignment() const { return alignment_; }
  void Alignment(int a);
  bool WordWrap() const { return wordWrap_; }
  void WordWrap(bool w);
  // BackStyle 0 transparent, 1 opaque (the default).
  int BackStyle() const { return backStyle_; }
  void BackStyle(int s);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);
  int32_t ForeColor() const { return foreColor_; }
  void ForeColor(int32_t c);
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int s);
  // With UseMnemonic off, '&' is shown as it stands.
  bool UseMnemonic() const { return useMnemonic_; }
  void UseMnemonic(bool m);
  FontSpec& Font() { return font_; }
  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& f);

  void Paint(QPainter& p) const override;
  bool Hit(const QPointF& px) const override;
  void CopyFrom(const Label& t);
  // The text as painted (mnemonic markers resolved).
  QString ShownText() const;

 private:
  void Changed() { Repaint(shown_); }
  QString caption_;
  int alignment_ = vbLeftJustify;
  bool wordWrap_ = false;
  int backStyle_ = 1;
  int32_t backColor_ = vbButtonFace;
  int32_t foreColor_ = vbButtonText;
  int borderStyle_ = 0;
  bool useMnemonic_ = true;
  FontSpec font_;
};

}  // namespace vb
