#pragma once
// The rules of placing a picture into its box, as plain functions: the crop proposal
// and the judging of a selection, the pixels a box needs at the print resolution, the
// fitted size and place, the numbered copy in the album folder and the bounding box of
// a turned box.

#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/imaging/image_ops.h"

namespace vb {
class HeldFolder;
}

namespace picture {

// A selection in picture pixels; all four 0 means none.
struct Selection {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const Selection&) const = default;
};

// The print resolution a fit uses: the setting when it lies in the settings dialog's
// range (200 to 600), else 200.
int EffectiveDPI(double setting);

// Whole pixels a printed length needs: the largest whole number not above
// dpi x cm / 2.54.
int NeededPixels(int dpi, float cm);

// Shape check of a W x H picture against a box of width/height `boxRatio`.
struct Proposal {
  float picRatio = 0;   // W / H (kept when H is 0)
  bool agrees = false;  // the shapes agree within 0.001: no crop
  Selection sel;        // the largest centred crop of the box's shape (when !agrees)
};
Proposal CropProposal(int W, int H, float boxRatio, float oldPicRatio = 0);

// True when a selection is acceptable as a crop of a W x H picture for a box of
// boxWcm x boxHcm printed at `dpi`: inside the picture, not the whole picture, and
// with enough pixels.
bool SelectionAcceptable(const Selection& s, int W, int H, int dpi, float boxWcm, float boxHcm);

// The first red-eye area: a rectangle centred on the picture, a fifteenth of each
// side either way.
Selection RedEyeArea(int W, int H);

// The change a slider move applies: (value - last) x 5.
int SliderChange(int value, int last);
// The contrast curve's output levels for a change; its input levels are kContrastIn.
inline constexpr std::array<int, 5> kCurveIn{0, 64, 128, 192, 255};
std::array<int, 5> ContrastLevels(int change);
// The sliders' changes as one table per channel: the brightness shift, then the
// contrast curve. None when both are 0 (the picture is then shown as it is).
std::optional<imaging::ChannelTables> SliderTables(int brightness, int contrast);

// What a fit does with a picture of pixW x pixH for a box of boxWcm x boxHcm.
struct FitInput {
  int pixW = 0, pixH = 0;
  float boxWcm = 0, boxHcm = 0;
  float boxRatio = 0;
  float picRatio = 0;  // the editor's last value (kept when pixH is 0)
  bool aspectDone = false;
  int dpi = 200;
  QRectF image;  // the target image's place and size (twips) before the fit
};
struct FitResult {
  bool resize = false;  // reduce the picture to resizeW x resizeH
  int resizeW = 0, resizeH = 0;
  bool lowRes = false;  // too few pixels: placed smaller
  QRectF image;         // the target image's new place and size
  float picRatio = 0;
  int needW = 0, needH = 0;  // NW, NH
};
FitResult PlanFit(const FitInput& in);

// The copy numbers n of "_n.jpg" (1 to 32767) a command takes in the album folder: the
// folder is listed once, when the command makes them, and each later number follows from
// that listing and the names the command took since, written or found taken at the write
// (a name the listing did not show: another letter case on a file system that ignores it,
// or a file made meanwhile). A folder that cannot be listed shows no name: numbers start
// at 1, and each one found taken is passed over.
class CopyNumbers {
 public:
  explicit CopyNumbers(const vb::HeldFolder& folder);
  // The first number neither listed nor taken since; 0 when none is left.
  int Next() const;
  // n's name was written, or found taken.
  void Take(int n);
  // Whether these numbers were listed from the folder `folder` holds (the same folder,
  // not only the same path).
  bool Of(const vb::HeldFolder& folder) const;

 private:
  std::vector<quint64> taken_;  // bit n: "_n.jpg" is there
  quint64 device_ = 0, inode_ = 0;
};
QString CopyName(int n);

// The bounding box, in page units, of a w x h box turned by `rotation` degrees,
// each side rounded half to even.
struct TurnedSize {
  int width = 0, height = 0;
};
TurnedSize TurnedBoundingBox(int rotation, int w, int h);

// What storing a fitted picture in its box writes, settled before anything is written.
struct PasteInput {
  bool fixed = false;              // a fixed picture of a calendar page, else a picture box
  bool keep = false;               // the box's own copy, unchanged: it stays, with the source it names
  QString ownFile{}, ownSource{};  // the box element's FILE and SOURCE (for `keep`)
  int copyNumber = 0;              // the album folder's first free "_n.jpg"; 0 when there is none
  QString source{};                // the picture the user chose
  int dpi = 0, quality = 0;        // the fit's print resolution and the JPEG quality
  int32_t left = 0, top = 0, width = 0, height = 0;  // the picture's rectangle in page units
  QString rotation{};                                // the element's ROTATION ("" without one)
};
using Attributes = std::vector<std::pair<QString, QString>>;
struct PastePlan {
  QString file;           // the copy's name in the album folder; "" when there is no free name
  bool write = false;     // the copy is written under `file` (a kept copy is not)
  QString source;         // the source picture the element names
  QString picFiles;       // the box's PicFiles entry; "" for a fixed picture
  Attributes attributes;  // written to the element, in this order
  // A turned picture box (ROTATION not empty and not 0): its view is drawn anew at
  // `angle` (whole degrees), then `turned` is written. `badAngle`: ROTATION is out of
  // the 16-bit range, and neither happens.
  bool turnedBox = false;
  bool badAngle = false;
  int angle = 0;
  Attributes turned;
};
PastePlan PlanPaste(const PasteInput& in);

}  // namespace picture
