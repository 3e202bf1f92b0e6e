#pragma once
// Procedures of other subsystems that the overview calls, as slots. Each slot starts
// as a stand-in that does what the overview needs until its owner's procedure lands:
//   DrawRotatedPicture  draws a picture box turned by any angle (picture fitting)
//   DrawRotatedText     draws a text box's text at a quarter turn (text boxes)
//   SetTab1, SetTab2    return a page to its slot / show a page large (page view)
//   TP_Update           commits the element held in the edit frame (placement)

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

#include "platform/forms/forms.h"

namespace overview {

struct OverviewHooks {
  std::function<void(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                     vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle, bool keep,
                     vb::Image* source)>
      DrawRotatedPicture;
  std::function<void(vb::PictureBox& box, const QString& text, int angle, const QString& align)>
      DrawRotatedText;
  std::function<void()> CreateStyleThumbs;
  std::function<void(int page)> SetTab1;
  std::function<void(int page)> SetTab2;
  std::function<QString()> picDynTag;
  std::function<void(const QString& tag)> TP_Update;
};

OverviewHooks& Hooks();
void ResetHooks();

// CreateStyleThumbs is the style strip's. The stand-ins themselves (also usable by tests):
void StandInDrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                               vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                               bool keep, vb::Image* source);
void StandInDrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align);

}  // namespace overview
