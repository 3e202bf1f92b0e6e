/*
 * Computes the rules for placing a picture into its box: centred crop proposals, checks that a
 * selection is acceptable, the pixels a printed size needs, the fit plan, the tone tables for the
 * sliders, free copy numbers, turned bounding boxes and the attributes a paste writes. Most
 * functions are pure, taking plain inputs and returning small structs. CopyNumbers is the one
 * stateful type: at construction it records the folder's device and inode and a bitset of numbers
 * already present. Next and Take then work from that snapshot, and Of checks that a later folder
 * is the same one.
 */
#include "picture/fit_rules.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "album/page_plan.h"
#include "platform/fs_util.h"
#include "platform/vb.h"

namespace picture {

namespace {
// Rounds half to even, then converts to int, so 2.5 gives 2 and 3.5 gives 4.
int N(double v) {
  return int(vb::RoundHalfEven(v));
}

constexpr int kMostCopies = 32767;

// n of a name "_n.jpg" (n from 1 to 32767 in plain decimal, as CopyName writes it); 0 for
// any other name.
int CopyNumberOf(const char* name, size_t length) {
  // "_1.jpg" has 6 characters and "_32767.jpg" has 10, so other lengths cannot match. A leading
  // '0' is rejected so that each number has exactly one spelling.
  if (length < 6 || length > 10 || name[0] != '_' || name[1] == '0' ||
      std::memcmp(name + length - 4, ".jpg", 4) != 0)
    return 0;
  int n = 0;
  for (size_t i = 1; i < length - 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  // For example, "_99999.jpg" parses to 99999, which is above the limit, so it returns 0.
  return n <= kMostCopies ? n : 0;
}

}  // namespace

int EffectiveDPI(double setting) {
  // Out-of-range settings fall back to 200, for example 150 gives 200. In-range settings are
  // truncated, for example 300.7 gives 300.
  return (setting >= 200 && setting <= 600) ? int(setting) : 200;
}

int NeededPixels(int dpi, float cm) {
  // Example: 300 dpi over 10 cm is 3000 / 2.54 = 1181.1, which gives 1181.
  return int(std::floor(double(dpi) * double(cm) / 2.54));
}

Proposal CropProposal(int W, int H, float boxRatio, float oldPicRatio) {
  Proposal p;
  // When H is 0 the ratio is undefined, so the caller's earlier ratio is kept.
  p.picRatio = H != 0 ? float(double(W) / double(H)) : oldPicRatio;
  const float d = std::fabs(p.picRatio - boxRatio);
  if (d <= 0.001f) {
    p.agrees = true;
    return p;
  }
  const double r = boxRatio, w = float(W), h = float(H);
  // A picture wider than the box keeps its full height and a centred width of h x r. Example: 4000
  // x 2000 with r = 1 gives left 1000 and right 3000.
  if (p.picRatio > boxRatio) {
    p.sel.bottom = H;
    p.sel.right = N(w / 2 + h * r / 2);
    p.sel.left = N(w / 2 - h * r / 2);
  } else {
    p.sel.right = W;
    // When r is 0, top and bottom stay 0.
    if (r != 0) {
      p.sel.bottom = N(h / 2 + w / r / 2);
      p.sel.top = N(h / 2 - w / r / 2);
    }
  }
  return p;
}

bool SelectionAcceptable(const Selection& s, int W, int H, int dpi, float boxWcm, float boxHcm) {
  if (s.bottom > H || s.right > W || s.left < 0 || s.top < 0) return false;
  // A selection covering the whole picture is not a crop.
  if (s.left == 0 && s.top == 0 && s.right == W && s.bottom == H) return false;
  // Multiplying both sides by 2.54 avoids a division. Example: at 300 dpi, 10 cm needs 3000; a
  // width of 1182 gives 3002.28, which passes.
  if (float(dpi * double(boxWcm)) > float((s.right - s.left) * 2.54)) return false;
  if (float(dpi * double(boxHcm)) > float((s.bottom - s.top) * 2.54)) return false;
  return true;
}

Selection RedEyeArea(int W, int H) {
  const double w = W, h = H;
  Selection s;
  // Example: H = 1500 gives top 650 and bottom 850.
  s.bottom = N(h / 2 + h / 15);
  s.top = N(h / 2 - h / 15);
  s.left = N(w / 2 - w / 15);
  s.right = N(w / 2 + w / 15);
  return s;
}

int SliderChange(int value, int last) {
  // The int16_t cast wraps the result into the 16-bit range.
  return int(int16_t((value - last) * 5));
}

std::array<int, 5> ContrastLevels(int change) {
  // A positive change pulls the quarter points outward, making the curve steeper around 128.
  // Example: 50 gives {0, 14, 128, 242, 255}.
  return {0, 64 - change, 128, 192 + change, 255};
}

std::optional<imaging::ChannelTables> SliderTables(int brightness, int contrast) {
  std::optional<imaging::ChannelTables> t;
  if (brightness != 0) t = imaging::ShiftTables(brightness, brightness, brightness);
  if (contrast != 0) {
    const imaging::ChannelTables curve = imaging::CurveTables(kCurveIn, ContrastLevels(contrast));
    // The shift is applied first and the curve composed after it. When both inputs are zero, t
    // stays empty.
    t = t ? imaging::Then(*t, curve) : curve;
  }
  return t;
}

FitResult PlanFit(const FitInput& in) {
  FitResult r;
  r.image = in.image;
  r.picRatio = in.picRatio;
  const int dpi = in.dpi;
  r.needW = NeededPixels(dpi, in.boxWcm);
  r.needH = NeededPixels(dpi, in.boxHcm);
  const double L = in.image.left(), T = in.image.top(), W = in.image.width(), H = in.image.height();
  const int NW = r.needW, NH = r.needH;
  // Assignments in order: positions from the old sizes, then the first size, then the
  // second from the first.
  auto shrinkByHeight = [&](double f, double ratio) {
    const double nh = H * f;
    r.image = QRectF(L + W / 2 - (H * f * ratio) / 2, T + H / 2 - (H * f) / 2, nh * ratio, nh);
  };
  // A picture taken to have the box's shape is reduced to exactly the box's pixels; one
  // whose shape is not the box's (beyond the rounding of its cut, 1 %) would come out
  // stretched, and is fitted keeping its own shape instead.
  const bool boxShaped =
      in.aspectDone && (NW <= 0 || NH <= 0 || in.pixW <= 0 || in.pixH <= 0 ||
                        std::abs(double(in.pixW) * NH / (double(in.pixH) * NW) - 1) <= 0.01);
  // If any size is zero, the picture counts as box-shaped. Example: 3000 x 2000 against a need of
  // 1181 x 787 gives a ratio of 0.99958, which is within 1 %.
  if (boxShaped) {
    if (NW <= in.pixW && NH <= in.pixH) {
      r.resize = true;
      r.resizeW = NW;
      r.resizeH = NH;
    } else {
      r.lowRes = true;
      // The factor pixH / NH is below 1. For example, 600 / 787 gives 0.762, and the rectangle
      // shrinks about its centre.
      if (NH != 0) shrinkByHeight(double(in.pixH) / NH, in.boxRatio);
    }
    return r;
  }
  if (in.pixH != 0) r.picRatio = float(double(in.pixW) / double(in.pixH));
  const float pr = r.picRatio;
  // A picture narrower than the box fills the height; its width TW follows from the picture's own
  // ratio.
  if (pr <= in.boxRatio) {
    const int TW = int(std::floor(double(in.boxHcm) * double(pr) * dpi / 2.54));
    if (TW <= in.pixW && NH <= in.pixH) {
      r.resize = true;
      r.resizeW = TW;
      r.resizeH = NH;
      r.image = QRectF(L + W / 2 - (H * pr) / 2, T, H * pr, H);
    } else {
      r.lowRes = true;
      if (NH != 0) shrinkByHeight(double(in.pixH) / NH, pr);
    }
  } else {
    // A picture wider than the box fills the width, and the height TH follows from the ratio.
    const int TH = int(std::floor(double(in.boxWcm) / double(pr) * dpi / 2.54));
    if (NW <= in.pixW && TH <= in.pixH) {
      if (pr != 0) {
        r.resize = true;
        r.resizeW = NW;
        r.resizeH = TH;
        r.image = QRectF(L, T + H / 2 - (W / pr) / 2, W, W / pr);
      }
    } else {
      r.lowRes = true;
      if (NW != 0 && pr != 0) {
        // Too few pixels across: the rectangle is scaled by pixW / NW, centred, and keeps the
        // ratio pr.
        const double g = double(in.pixW) / NW;
        const double nw = W * g;
        r.image = QRectF(L + W / 2 - (W * g) / 2, T + H / 2 - (W * g / pr) / 2, nw, nw / pr);
      }
    }
  }
  return r;
}

// The vector holds 512 words, which is 32768 bits, covering numbers 0 to 32767.
CopyNumbers::CopyNumbers(const vb::HeldFolder& folder) : taken_(kMostCopies / 64 + 1) {
  // Bit 0 is set, so Next never returns 0 as a free number.
  taken_[0] = 1;  // 0 is no number
  folder.Identity(&device_, &inode_);
  std::vector<QByteArray> names;
  // If the folder cannot be listed, only bit 0 is set.
  if (!folder.Names(&names)) return;
  for (const QByteArray& name : names)
    if (const int n = CopyNumberOf(name.constData(), size_t(name.size()))) Take(n);
}

int CopyNumbers::Next() const {
  for (size_t w = 0; w < taken_.size(); ++w)
    if (taken_[w] != ~quint64(0)) {
      // countr_one gives the lowest clear bit. Example: a word of 0b0111 gives n = 3.
      const int n = int(w * 64) + std::countr_one(taken_[w]);
      return n <= kMostCopies ? n : 0;
    }
  return 0;
}

void CopyNumbers::Take(int n) {
  // Numbers outside 1 to 32767 are ignored.
  if (n > 0 && n <= kMostCopies) taken_[size_t(n / 64)] |= quint64(1) << (n % 64);
}

bool CopyNumbers::Of(const vb::HeldFolder& folder) const {
  quint64 device = 0, inode = 0;
  // If Identity fails, the answer is false even when the stored identity matches.
  return folder.Identity(&device, &inode) && device == device_ && inode == inode_;
}

QString CopyName(int n) {
  // Writes plain decimal, the form CopyNumberOf reads back.
  return QStringLiteral("_%1.jpg").arg(n);
}

TurnedSize TurnedBoundingBox(int rotation, int w, int h) {
  const int R = rotation;
  // Only the angle within its quarter turn feeds sin and cos; first picks which side pairs with
  // which.
  const int a = std::abs(R % 90);
  const double rad = a * 3.14159265358979 / 180;
  const double s = std::sin(rad), c = std::cos(rad);
  const int ar = std::abs(R);
  const bool first = ar < 90 || (ar >= 180 && ar < 270);
  TurnedSize t;
  if (first) {
    // Example: 30° with w = 100 and h = 50 gives width 25 + 86.6, rounded to 112, and height 93.
    // At 120° the two values swap.
    t.width = N(h * s + w * c);
    t.height = N(h * c + w * s);
  } else {
    t.width = N(w * s + h * c);
    t.height = N(w * c + h * s);
  }
  return t;
}

PastePlan PlanPaste(const PasteInput& in) {
  PastePlan p;
  // A kept copy uses its own name; otherwise the numbered copy is used. When no number is free,
  // the name is empty.
  p.file = in.keep ? in.ownFile : in.copyNumber > 0 ? CopyName(in.copyNumber) : QString();
  // With no name, nothing else in the plan is set.
  if (p.file.isEmpty()) return p;
  p.write = !in.keep;
  p.source = in.keep ? in.ownSource : in.source;
  if (!in.fixed) p.picFiles = album::PicFilesPair{p.file, p.source}.Entry();
  auto number = [](long long v) { return QString::number(v); };
  p.attributes = {
      {"SOURCE", p.source}, {"DPI", number(in.dpi)}, {"JPG", number(in.quality)}, {"FILE", p.file}};
  // A rectangle of no size keeps the element's own.
  if (in.left > 0 || in.top > 0 || in.width > 0 || in.height > 0)
    p.attributes.insert(p.attributes.end(), {{"LEFT", number(in.left)},
                                             {"TOP", number(in.top)},
                                             {"WIDTH", number(in.width)},
                                             {"HEIGHT", number(in.height)}});
  if (in.fixed || in.rotation.isEmpty() || in.rotation.toDouble() == 0) return p;
  p.turnedBox = true;
  // Half to even, so "44.5" gives 44.
  const double angle = vb::RoundHalfEven(in.rotation.toDouble());
  // NaN fails both comparisons, so it is also marked as a bad angle.
  if (!(angle >= INT16_MIN && angle <= INT16_MAX)) {
    p.badAngle = true;
    return p;
  }
  p.angle = int(angle);
  const TurnedSize b = TurnedBoundingBox(p.angle, in.width, in.height);
  // The unturned size goes into WIDTH2 and HEIGHT2, and the bounding box into WIDTH and HEIGHT.
  p.turned = {{"WIDTH2", number(in.width)},
              {"HEIGHT2", number(in.height)},
              {"WIDTH", number(b.width)},
              {"HEIGHT", number(b.height)}};
  return p;
}

}  // namespace picture
