/*
 * Keeps one ScreenSampler in a static unique_ptr. Screen() makes the Qt grabber on first use, and
 * SetScreenSampler replaces it. ScopedInjectedScreen installs a sampler backed by a picture for
 * its lifetime, and clearing it lets the next Screen() call make the Qt grabber again. Both
 * implementations return a grab as an RGB32 image of the size asked for, filled black first.
 */
#include "platform/screen_sampler.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace vb {

namespace {

class QtScreen : public ScreenSampler {
 public:
  bool CanGrab() const override {
    // Any platform name starting with "wayland" counts as refusing grabs, so every grab there
    // gives a null image.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  }
  std::optional<QRgb> PixelAt(QPoint global) override {
    const QImage img = Grab(QRect(global, QSize(1, 1)));
    if (img.isNull()) return std::nullopt;
    return img.pixel(0, 0);
  }
  QImage Grab(const QRect& global) override {
    if (!CanGrab()) return {};
    QScreen* s = QGuiApplication::screenAt(global.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QRect g = s->geometry();
    // The screen under the rectangle's centre is grabbed, in coordinates relative to that screen's
    // origin, hence the subtraction.
    const QPixmap shot =
        s->grabWindow(0, global.x() - g.x(), global.y() - g.y(), global.width(), global.height());
    if (shot.isNull()) return {};
    QImage out(global.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    // Scaling keeps the result at the size asked for even when the grab comes back in another
    // size.
    QPainter(&out).drawImage(QPoint(0, 0), shot.toImage().scaled(global.size()));
    return out;
  }
};

std::unique_ptr<ScreenSampler>& Current() {
  static std::unique_ptr<ScreenSampler> s;
  return s;
}

}  // namespace

ScreenSampler& Screen() {
  if (!Current()) Current() = std::make_unique<QtScreen>();
  return *Current();
}

void SetScreenSampler(std::unique_ptr<ScreenSampler> sampler) {
  Current() = std::move(sampler);
}

std::optional<QRgb> InjectedScreen::PixelAt(QPoint global) {
  // A point outside the picture gives nothing.
  if (!canGrab_ || !pixels_.rect().contains(global)) return std::nullopt;
  return pixels_.pixel(global);
}

QImage InjectedScreen::Grab(const QRect& global) {
  if (!canGrab_) return {};
  QImage out(global.size(), QImage::Format_RGB32);
  out.fill(Qt::black);
  // QImage::copy fills the parts of the rectangle that lie outside the picture with zeros, so
  // those parts stay black.
  QPainter(&out).drawImage(QPoint(0, 0), pixels_.copy(global));
  return out;
}

ScopedInjectedScreen::ScopedInjectedScreen(QImage pixels, bool canGrab) {
  SetScreenSampler(std::make_unique<InjectedScreen>(std::move(pixels), canGrab));
}

ScopedInjectedScreen::~ScopedInjectedScreen() {
  SetScreenSampler(nullptr);
}

}  // namespace vb
