#pragma once
// Reading pixels of the screen, for the colour picker's eyedropper and magnifier.
// The Qt implementation grabs the screen under a point; where the display server
// refuses screen grabs (Wayland) it says so through CanGrab. Tests install an
// injected screen made of a picture.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

namespace vb {

class ScreenSampler {
 public:
  virtual ~ScreenSampler() = default;
  // False when screen pixels cannot be read at all.
  virtual bool CanGrab() const = 0;
  // The colour of the screen pixel at a global position; nothing when it cannot be read.
  virtual std::optional<QRgb> PixelAt(QPoint global) = 0;
  // The pixels of a global rectangle (parts off the screen black); null when refused.
  virtual QImage Grab(const QRect& global) = 0;
};

// The sampler in force (the Qt one unless a test installed another).
ScreenSampler& Screen();
void SetScreenSampler(std::unique_ptr<ScreenSampler> sampler);

// A screen whose pixels are a picture with its top left corner at the global origin.
class InjectedScreen : public ScreenSampler {
 public:
  explicit InjectedScreen(QImage pixels, bool canGrab = true)
      : pixels_(std::move(pixels)), canGrab_(canGrab) {}
  bool CanGrab() const override { return canGrab_; }
  std::optional<QRgb> PixelAt(QPoint global) override;
  QImage Grab(const QRect& global) override;

 private:
  QImage pixels_;
  bool canGrab_;
};

// Installs an injected screen for the lifetime of the object (tests).
class ScopedInjectedScreen {
 public:
  explicit ScopedInjectedScreen(QImage pixels, bool canGrab = true);
  ~ScopedInjectedScreen();
};

}  // namespace vb
