// Long texts in the page view: an A4 page with one text of 120 KB shown large and
// painted, Qt's own layout of that text in the box's font and width (the anchor), and a
// LUX page at the album size bound (24 texts of 18 KB) shown large and painted.

#include <QFile>
#include <QFont>
#include <QString>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include "album/album_state.h"
#include "bench_program.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "platform/vb.h"
#include "shell/album_commands.h"

namespace {

QString g_long, g_bound;  // the two albums
QString g_longText;       // the 120 KB text, lines separated by CR LF

// Prose-like text of `bytes` characters: words of many lengths, capitals that kern
// against blanks, a paragraph every `paragraph` characters.
QString Prose(int bytes, int paragraph) {
  static const char* words[] = {"The",   "album",   "of",        "our",    "summer", "holiday", "at",
                                "Lake",  "Vättern", "with",      "Anna",   "Yvonne", "and",     "Tom,",
                                "who",   "wrote",   "every",     "day.",   "We",     "walked",  "along",
                                "a",     "AVA",     "Typically", "quiet",  "shore",  "to",      "Waterfall",
                                "View;", "then",    "it",        "rained."};
  QString s;
  unsigned n = 12345;
  int sinceBreak = 0;
  while (s.size() < bytes) {
    n = n * 1103515245u + 12345u;
    const QString w = QString::fromUtf8(words[(n >> 16) % std::size(words)]);
    s += w;
    sinceBreak += int(w.size()) + 1;
    if (sinceBreak >= paragraph) {
      s += "\r\n";
      sinceBreak = 0;
    } else {
      s += ' ';
    }
  }
  s.truncate(bytes);
  return s;
}

QString TextElement(int left, int top, int width, int height, const QString& text) {
  QString body = text.toHtmlEscaped();
  body.replace("\r\n", "<RETURN/>");
  return QString(
             "<TEXT LEFT=\"%1\" TOP=\"%2\" WIDTH=\"%3\" HEIGHT=\"%4\" SIZE=\"12pt\" FONT=\"Times New Roman\" "
             "COLOR=\"000000\">%5</TEXT>")
      .arg(left)
      .arg(top)
      .arg(width)
      .arg(height)
      .arg(body);
}

QString WriteAlbum(const QString& dir, const QString& name, const QString& pageType, const QString& page) {
  QDir().mkpath(dir);
  const QString path = dir + name + ".aml";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly))
    f.write(("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"" +
             pageType + "\" ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\"><PAGE NR=\"1\">" + page +
             "</PAGE></ALBUM>")
                .toUtf8());
  return path;
}

void MakeAlbums(const QString& albums) {
  g_longText = Prose(120 * 1024, 10 * 1024);
  g_long = WriteAlbum(albums + "Long/", "Long", "20A4", TextElement(500, 500, 7000, 10000, g_longText));
  QString page;
  const QString text = Prose(18 * 1024, 3 * 1024);
  for (int k = 0; k < 24; ++k)
    page += TextElement(200 + (k % 4) * 2700, 200 + (k / 4) * 1800, 2600, 1700, text);
  g_bound = WriteAlbum(albums + "Bound/", "Bound", "20LUX", page);
}

bool Open(const QString& path) {
  static QString open;
  if (open != path && shell::OpenAlbumFile(path)) open = path;
  return open == path;
}

void ShowLarge(benchmark::State& state, const QString& path) {
  if (!Open(path)) return state.SkipWithError("the album did not open");
  album::SetCurPage(1);
  for (auto _ : state) {
    pageview::SetTab2(1);
    QApplication::processEvents();  // painted
    state.PauseTiming();
    pageview::SetTab1(1);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["pixel_ratio"] = overview::Model().txtPage(1).devicePixelRatio();
}

void BM_TextShownLarge(benchmark::State& state) {
  ShowLarge(state, g_long);
}
BENCHMARK(BM_TextShownLarge)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();

// The text laid out by QTextLayout in the font and width the page view draws it with.
void BM_LayoutOfTheText(benchmark::State& state) {
  if (!Open(g_long)) return state.SkipWithError("the album did not open");
  album::SetCurPage(1);
  pageview::SetTab2(1);
  vb::PictureBox& box = overview::Model().txtPage(1);
  QFont font = box.Font().ToQFont();
  font.setPixelSize(std::max(1, int(std::lround(int(vb::CLng(box.Font().Size)) * 96.0 / 72.0))));
  font.setStyleStrategy(QFont::NoAntialias);
  const int width = box.PixelRect().width() - 2 * box.BorderPx();
  pageview::SetTab1(1);
  QString text = g_longText;
  text.replace("\r\n", QChar(QChar::LineSeparator));
  int lines = 0;
  for (auto _ : state) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(width);
    layout.endLayout();
    lines = layout.lineCount();
  }
  state.counters["lines"] = lines;
  state.counters["width_px"] = width;
}
BENCHMARK(BM_LayoutOfTheText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();

void BM_PageAtTheSizeBound(benchmark::State& state) {
  ShowLarge(state, g_bound);
}
BENCHMARK(BM_PageAtTheSizeBound)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunProgramBenchmarks(argc, argv, MakeAlbums, true);
}
