/*
 * Finds the first background number free in both the backgrounds and the versos folder. It then
 * stretches the picture to the product page's pixel size at the print resolution and writes it as
 * JPEG under that number in the page's background folder. A trap step that fails leaves n at 0 or
 * `scaled` null, and the function then returns an empty path.
 */
#include "picture/add_background.h"

#include <QFileInfo>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/failure_texts.h"
#include "app/settings_table.h"
#include "app/upcalls.h"
#include "picture/fit_rules.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace picture {

namespace {
// The highest number tried; past it the search gives 0.
constexpr int kLastNumber = 32767;

}  // namespace

QString BackgroundName(int n) {
  // n = 5 gives "05.jpg" and n = 12 gives "012.jpg": the "0" is always prefixed, not padded.
  return QStringLiteral("0") + QString::number(n) + QStringLiteral(".jpg");
}

int FreeBackgroundNumber(const std::function<bool(const QString& name)>& taken) {
  // A linear search, so the `taken` check may run up to 32767 times when the folders are full.
  for (int n = 1; n <= kLastNumber; ++n)
    if (!taken(BackgroundName(n))) return n;
  return 0;
}

QSize PrintPixels(int dpi, float widthCm, float heightCm) {
  return {NeededPixels(dpi, widthCm), NeededPixels(dpi, heightCm)};
}

QString AddBackground(const QImage& picture, int page) {
  vb::Trap t(QStringLiteral("frmPictureProcessor:AddBackground"));
  const album::ProductSpecs& p = album::Product();
  int n = 0;
  t(2, [&] {
    // Free in both libraries, the user's folders and the supplied ones.
    n = FreeBackgroundNumber([&](const QString& name) {
      // A number counts as taken if the file exists in either folder; the versos folder is skipped
      // when none is set.
      return QFileInfo::exists(vb::DataFile(p.BGFolder + name)) ||
             (!p.VersoFolder.isEmpty() && QFileInfo::exists(vb::DataFile(p.VersoFolder + name)));
    });
    if (n == 0) vb::RaiseAbout(vb::ErrOverflow, p.BGFolder);
  });
  // The overflow has been reported inside step 2 already.
  if (n == 0) return {};
  const settings::RunSettings& s = settings::Run();
  QImage scaled;
  t(4, [&] {
    // Millimetres become centimetres: a PrintWidthMM of 301 gives 30.1 cm.
    const QSize size = PrintPixels(EffectiveDPI(s.PrintDPI), p.PrintWidthMM / 10.0f, p.PrintHeightMM / 10.0f);
    if (size.isEmpty() || picture.isNull()) vb::Raise(vb::ErrInvalidPicture);
    // The aspect ratio is ignored, so the picture fills the page exactly, stretched if need be.
    scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  });
  if (scaled.isNull()) return {};
  const QString path = album::GetBGPathForChange(page) + BackgroundName(n);
  if (!imaging::SaveJpeg(scaled, path, s.JPEGQuality)) {
    ShowFailure(Failure::SaveJPEG, {path});
    return {};
  }
  return path;
}

}  // namespace picture
