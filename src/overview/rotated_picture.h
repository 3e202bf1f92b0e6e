#pragma once
// A picture box turned by any angle: the picture drawn turned into the box's turned
// frame, the frame clipped to the turned rectangle and the four border lines placed
// along its edges.

#include <QPolygonF>
#include <QTransform>

namespace vb {
class Frame;
class Image;
class Line;
class PictureBox;
class Shape;
}  // namespace vb

namespace overview {

// Where a w x h picture (pixels) turned by `angle` degrees (counter-clockwise on the
// screen) lies.
struct TurnedBox {
  int angle = 0;  // 0 ... 359
  int boxW = 0;   // the box holding the turned picture, never smaller than the picture
  int boxH = 0;
  int margin = 0;     // room around the box for border lines of borderPx
  QTransform turn;    // from the picture's centre to its place in the box
  QPolygonF corners;  // the turned rectangle in the box: top-left, top-right, bottom-right,
                      // bottom-left, top-left again
};
// borderPx: width of the border lines, 0 without a border.
TurnedBox TurnedBoxGeometry(double w, double h, int angle, int borderPx);

// frmPic: the unturned box (its size); shp: its border shape (Tag "0.0": no border);
// frmRot/picRot: the turned frame and its picture; left ... bottom: the border lines;
// keep: the turned picture is kept (only the frame is placed again); source: the
// picture to draw, null for an outline.
void DrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                        vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                        bool keep, vb::Image* source);

}  // namespace overview
