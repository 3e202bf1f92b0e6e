// The picture editor on a 6000 x 4000 photograph, in 5 rounds: the picture decoded at
// full size, then the editor opened on a fresh copy of the file (timed from the call to
// the picture painted), shown in the picture browser of the main window shown offscreen,
// 20 slider moves (brightness and contrast in turn), each timed from the move to the
// repainted display, and OK timed to its end (the adjusted picture saved over the copy
// and the browser's thumbnails made again). OK saves the picture the editor decoded when
// it opened, so each round also does OK's work with TurboJPEG alone on a picture decoded
// before its timing begins (the file read and decoded into one buffer, untimed), cold
// (its own handles and buffers, made afresh): the adjustment table applied to that
// buffer in place, the encode (quality 95, 4:2:0, as OK writes), the write to a file
// beside the copy, its sync, the rename over the copy and the folder's sync, and the
// thumbnail (the new file decoded at 1/8 and scaled into the browser's 160-pixel box).
// Prints
//   editor 24 MP: slider to repaint <M> ms, OK <K> ms, same work with TurboJPEG alone <F> ms,
//   open <E> ms, decode <D> ms, peak <P> MiB
// (M: the median move; K: the median OK; F: the median of that work; E: the median open;
// D: the median decode; P: the process's peak resident memory at the end).
//   bench_editor <picture.jpg>          (written first with --make)
//   bench_editor --make <picture.jpg>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "bench_program.h"
#include "picture/fit_rules.h"
#include "picture/frm_picture_processor.h"
#include "picture/image_display.h"
#include "platform/imaging/image_ops.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"

namespace {

constexpr int kRounds = 5;

// A photograph-like 6000 x 4000 JPEG (in a process of its own: its making is not the
// editor's memory).
int Make(const char* path) {
  QImage img(6000, 4000, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x * y) >> 6) & 255);
  }
  QFile f(QString::fromLocal8Bit(path));
  return f.open(QIODevice::WriteOnly) && f.write(imaging::EncodeJpeg(img, 85)) > 0 ? 0 : 1;
}

// OK's work on the file `path` with TurboJPEG alone, the sliders at `brightness` and
// `contrast`, in ms, from the picture decoded (untimed: the editor decoded it when it
// opened); < 0 when a step failed.
double TurboJpegAlone(const QString& path, int brightness, int contrast) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return -1;
  const QByteArray jpeg = in.readAll();
  in.close();
  tjhandle dec = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  bool ok = dec && tjDecompressHeader3(dec, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                       (unsigned long)(jpeg.size()), &w, &h, &sub, &space) == 0;
  std::vector<unsigned char> pixels(ok ? size_t(w) * size_t(h) * 4 : 0);
  ok = ok && tjDecompress2(dec, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                           (unsigned long)(jpeg.size()), pixels.data(), w, 0, h, TJPF_BGRX, 0) == 0;
  if (dec) tjDestroy(dec);
  if (!ok) return -1;

  QElapsedTimer t;
  t.start();
  const imaging::ChannelTables tables =
      picture::SliderTables(picture::SliderChange(brightness, 0), picture::SliderChange(contrast, 0))
          .value_or(imaging::ChannelTables{});
  tjhandle enc = tjInitCompress();
  dec = tjInitDecompress();
  ok = dec && enc;
  // The table, in place.
  for (size_t i = 0; ok && i < pixels.size(); i += 4) {
    pixels[i] = tables.b[pixels[i]];
    pixels[i + 1] = tables.g[pixels[i + 1]];
    pixels[i + 2] = tables.r[pixels[i + 2]];
  }
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  ok = ok && tjCompress2(enc, pixels.data(), w, 0, h, TJPF_BGRX, &out, &outSize, TJSAMP_420, 95,
                         TJFLAG_FASTDCT) == 0;
  const QByteArray temp = QFile::encodeName(path + ".turbojpeg.tmp"), target = QFile::encodeName(path);
  const int fd = ok ? ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  ok = fd >= 0 && ::write(fd, out, outSize) == ssize_t(outSize) && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.constData(), target.constData()) == 0;
  const int dir =
      ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ok = ::fsync(dir) == 0 && ok;
    ::close(dir);
  }
  // The thumbnail of the new file.
  const int tw = (w + 7) / 8, th = (h + 7) / 8;
  QImage small(tw, th, QImage::Format_RGB32);
  ok = ok &&
       tjDecompress2(dec, out, outSize, small.bits(), tw, int(small.bytesPerLine()), th, TJPF_BGRX, 0) == 0;
  const QImage thumb = ok ? small.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation) : QImage();
  tjFree(out);
  if (dec) tjDestroy(dec);
  if (enc) tjDestroy(enc);
  return ok && !thumb.isNull() ? t.nsecsElapsed() / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make") == 0) return Make(argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_editor [--make] <picture.jpg>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  OffscreenProgram program(argc, argv);
  if (!QFileInfo::exists(path)) {
    std::fprintf(stderr, "no picture %s\n", qPrintable(path));
    return 1;
  }
  // The copy edited, in a folder of its own that the browser shows.
  const QString folder = program.Temp() + "/edit";
  const QString copy = folder + "/" + QFileInfo(path).fileName();
  if (!QDir().mkpath(folder)) return 1;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  w.show();
  QApplication::processEvents();
  // Rounds of a decode of the picture, then the editor opened on a fresh copy, the
  // slider moves and OK, so that the figures beside one another meet the same load.
  std::vector<double> decodes, opens, moves, oks, anchors;
  for (int round = 0; round < kRounds; ++round) {
    {
      QImage img;
      QElapsedTimer t;
      t.start();
      if (!imaging::LoadImageFile(path, img) || img.size() != QSize(6000, 4000)) {
        std::fprintf(stderr, "the picture did not decode\n");
        return 1;
      }
      decodes.push_back(t.nsecsElapsed() / 1e6);
    }
    // OK's work with TurboJPEG alone, on a fresh copy, at the sliders' last values.
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
      std::fprintf(stderr, "no copy of the picture\n");
      return 1;
    }
    anchors.push_back(TurboJpegAlone(copy, -23, -24));
    if (anchors.back() < 0) {
      std::fprintf(stderr, "TurboJPEG did not do OK's work\n");
      return 1;
    }
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
      std::fprintf(stderr, "no copy of the picture\n");
      return 1;
    }
    shell::SetCurrentFolder(folder);
    shell::Browser().CreatePicThumbs(folder);
    QElapsedTimer opened;
    opened.start();
    if (!picture::EditPicture(copy)) {
      std::fprintf(stderr, "the editor did not open the picture\n");
      return 1;
    }
    picture::frmPictureProcessor& ed = picture::PictureProcessor();
    ed.IkDisp1->repaint();
    opens.push_back(opened.nsecsElapsed() / 1e6);
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) {
      vb::HScrollBar* bar = i % 2 == 0 ? ed.HScrollBrightness : ed.HScrollContrast;
      const int value = (i / 2 % 2 == 0 ? 1 : -1) * (5 + i);
      QElapsedTimer t;
      t.start();
      bar->Value(value);
      ed.IkDisp1->repaint();
      moves.push_back(t.nsecsElapsed() / 1e6);
      QApplication::processEvents();
    }
    const qint64 before = QFileInfo(copy).size();
    QElapsedTimer t;
    t.start();
    if (ed.HScrollBrightness->Value() != -23 || ed.HScrollContrast->Value() != -24) {
      std::fprintf(stderr, "the sliders are not where the anchor puts them\n");
      return 1;
    }
    ed.cmdOK_Click();
    oks.push_back(t.nsecsElapsed() / 1e6);
    if (picture::PictureProcessorLoaded() || QFileInfo(copy).size() == before ||
        imaging::PictureFileSize(copy) != QSize(6000, 4000)) {
      std::fprintf(stderr, "OK did not save the adjusted picture\n");
      return 1;
    }
    // The editor goes, as the event loop lets it go after OK.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  std::printf(
      "editor 24 MP: slider to repaint %.1f ms, OK %.0f ms, same work with TurboJPEG alone %.0f ms, "
      "open %.0f ms, decode %.0f ms, peak %.0f MiB\n",
      Median(moves), Median(oks), Median(anchors), Median(opens), Median(decodes), PeakMiB());
  std::fflush(stdout);
  // The program's end is not timed; its files go.
  QDir(program.Temp()).removeRecursively();
  std::_Exit(0);
}
