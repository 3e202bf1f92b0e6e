#pragma once
// A picture box turned by any angle: the picture drawn turned into the box's turned
// frame, the frame clipped to the turned rectangle and the four border lines placed
// along its edges.

namespace vb {
class Frame;
class Image;
class Line;
class PictureBox;
class Shape;
}  // namespace vb

namespace picture {

// frmPic: the unturned box (its size); shp: its border shape (Tag "0.0": no border);
// frmRot/picRot: the turned frame and its picture; left ... bottom: the border lines;
// keep: the turned picture is kept (only the frame is placed again); source: the
// picture to draw, null for an outline.
void DrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                        vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                        bool keep, vb::Image* source);

}  // namespace picture
