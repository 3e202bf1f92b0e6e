// The program folder's language file (Text.ini) read into the text table as the
// program starts, and every key it names looked up on its own.

#include <QByteArrayList>

#include "app/text_table.h"
#include "entries.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace fuzz {

namespace {
constexpr int kMostLookups = 64;

// The program folder and text table of the process, given back afterwards.
class OwnProgramFolder {
 public:
  explicit OwnProgramFolder(const QString& folder) : app_(vb::AppPath()), texts_(Texts()) {
    vb::SetAppPath(folder);
  }
  ~OwnProgramFolder() {
    vb::SetAppPath(app_);
    Texts() = texts_;
    vb::ClearIniCache();
  }

 private:
  QString app_;
  TextTable texts_;
};

void CheckValue(const QString& v) {
  Check(v.size() <= vb::kIniMaxValue, "a value longer than 510 characters");
  Check(v.isEmpty() || !v.back().isHighSurrogate(), "a value cut inside a character");
}
}  // namespace

int LanguageFile(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  OwnProgramFolder own(WorkDir("language_file"));
  if (!WriteBytes(LanguageFilePath(), bytes)) return 0;
  vb::ClearIniCache();  // the file may have the size and time of the one before
  ResetTextTable();
  LoadTextTableStage1();
  LoadTextTableStage2();

  // Each "key=" line under the "[section]" before it.
  QString section;
  int lookups = 0;
  for (const QByteArray& line : bytes.split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.startsWith(QLatin1Char('['))) {
      section = text.mid(1).section(QLatin1Char(']'), 0, 0);
    } else if (text.contains(QLatin1Char('=')) && lookups++ < kMostLookups) {
      CheckValue(vb::ReadIniValue(LanguageFilePath(), section, text.section(QLatin1Char('='), 0, 0)));
    }
  }
  return 0;
}

}  // namespace fuzz
