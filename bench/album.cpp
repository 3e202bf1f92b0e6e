// Saving and loading a 100-page album (24 picture boxes and 4 texts a page, about
// 3,000 elements), CRC record included.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"

namespace {

// Path of the album file that MakeBigAlbum saves; both benchmarks then save to it and load from
// it.
QString g_path;

void MakeBigAlbum(const QString& albumsDir) {
  album::Album().AlbumsDir = albumsDir;
  album::Album().PageType = "50LUX";
  album::Album().CoverType = "P";
  std::shared_ptr<vb::HeldFolder> folder;
  mainform::CreateAlbumFolder("Big", &folder);
  shell::MakeNewAlbum("Big", folder);
  vb::XmlNode root = album::Album().oDOM.root();
  int n = 0;
  // Each page gets 28 new children: two texts, 24 pictures, then two more texts.
  for (vb::XmlNode page : root.children("PAGE")) {
    for (int t = 0; t < 2; ++t) page.appendChild("TEXT").setText("Greetings from the seaside");
    for (int k = 0; k < 24; ++k) {
      vb::XmlNode p = page.appendChild("PICTURE");
      // All four geometry attributes of a box get the same value, 100 * k: box 3 gets 300 for
      // each, and box 0 gets 0 for each.
      for (const char* a : {"LEFT", "TOP", "WIDTH", "HEIGHT"}) p.setAttr(a, QString::number(100 * k));
      // n runs across pages, so the FILE names _1.jpg, _2.jpg, ... are unique in the whole album.
      p.setAttr("FILE", QString("_%1.jpg").arg(++n));
      p.setAttr("SOURCE", QString("/home/user/Pictures/Holiday/IMG_%1.jpg").arg(n));
      p.setAttr("DPI", "300");
      p.setAttr("JPG", "90");
      p.setAttr("BORDERCOLOR", "");
      p.setAttr("BORDERWIDTH", "0.0");
    }
    for (int t = 0; t < 2; ++t) page.appendChild("TEXT").setText("Day two<RETURN/>on the beach");
  }
  // Taken once the album exists; this first save writes the file that BM_LoadAlbum reads.
  g_path = album::AlbumPath();
  mainform::SaveAlbum(g_path);
}

// A save or load that fails would time the refusal, not the work.
void Check(benchmark::State& state, bool ok, const char* what) {
  // A call can report success and still leave another album in memory, so the page count of 100 is
  // checked as well.
  if (!ok || album::Album().oDOM.root().childCount() != 100) state.SkipWithError(what);
}

void BM_SaveAlbum(benchmark::State& state) {
  // Each iteration writes the same album in memory over the same file.
  for (auto _ : state) Check(state, mainform::SaveAlbum(g_path), "save failed");
}
BENCHMARK(BM_SaveAlbum)->Unit(benchmark::kMillisecond);

void BM_LoadAlbum(benchmark::State& state) {
  // Each iteration reads the file that the setup or the last save wrote.
  for (auto _ : state) Check(state, shell::OpenAlbumFile(g_path), "load refused");
}
BENCHMARK(BM_LoadAlbum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir tmp;
  // Pointing the settings folder into the temporary folder before the application object exists
  // keeps the user's own settings untouched.
  setenv("XDG_CONFIG_HOME", (tmp.path() + "/config").toLocal8Bit().constData(), 1);
  QCoreApplication app(argc, argv);
  vb::ScopedScriptedPrompts prompts;  // a box would mean a failure: never wait for a person
  vb::SetAppPath(tmp.path());
  Texts().AppName = "Album Bench";
  // The albums folder must exist before MakeBigAlbum makes the album's folder inside it.
  QDir().mkpath(tmp.path() + "/albums");
  MakeBigAlbum(tmp.path() + "/albums/");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
