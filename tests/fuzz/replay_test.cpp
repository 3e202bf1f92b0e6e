// Every seed and every input that once made a fuzz target fail goes through that
// target's entry point again: each is read or refused without a crash or a throw.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "entries/entries.h"

namespace {

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, KeptInputsAreReadOrRefused) {
  const fuzz::Target t = GetParam();
  for (const char* kept : {"seeds", "corpus"}) {
    const QDir dir(QStringLiteral(ALBUM_FUZZ_DIR "/%1/%2").arg(QLatin1String(kept), QLatin1String(t.name)));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
      SCOPED_TRACE(f.filePath().toStdString());
      QFile file(f.filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      EXPECT_NO_THROW(t.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
