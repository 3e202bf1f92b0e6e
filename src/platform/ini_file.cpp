/*
 * Reads single values from INI-style files and keeps each parsed file in one process-wide cache by
 * path, reused while the file's modification time and size both match. Section and key names are
 * trimmed and case-folded before lookup. The first value of a key wins, and lines before any
 * section header are skipped.
 */
#include "platform/ini_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include "platform/fs_util.h"

namespace vb {

namespace {

using Section = QHash<QString, QString>;

struct ParsedFile {
  QDateTime modified;
  qint64 size = -1;
  QHash<QString, Section> sections;
};

QHash<QString, ParsedFile>& cache() {
  static QHash<QString, ParsedFile> c;
  return c;
}

QString Fold(const QString& s) {
  return s.trimmed().toCaseFolded();
}

QString CutValue(QString v) {
  v = v.trimmed();
  // Quotes are stripped only after trimming, so `  "a b"  ` gives `a b`.
  if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
  if (v.size() > kIniMaxValue) {
    int n = kIniMaxValue;
    // When the cut would end on a high surrogate, one unit fewer is kept so the pair is dropped
    // whole.
    if (v.at(n - 1).isHighSurrogate()) --n;  // never cut a character in half
    v.truncate(n);
  }
  return v;
}

void Parse(const QByteArray& bytes, ParsedFile& out) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  Section* current = nullptr;
  for (QStringView raw : QStringView(text).split('\n')) {
    QString line = raw.toString().trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[')) {
      int close = line.indexOf(']');
      // A header without ']' takes the rest of the line as its name.
      QString name = Fold(close < 0 ? line.mid(1) : line.mid(1, close - 1));
      current = &out.sections[name];  // a repeated section adds to the first
      continue;
    }
    int eq = line.indexOf('=');
    if (!current || eq < 0) continue;
    QString key = Fold(line.left(eq));
    if (!current->contains(key)) current->insert(key, CutValue(line.mid(eq + 1)));
  }
}

const ParsedFile* Load(const QString& path) {
  QFileInfo fi(path);
  if (!fi.isFile()) {
    cache().remove(path);
    return nullptr;
  }
  auto it = cache().find(path);
  // A stale entry is not removed here; a fresh parse replaces it through insert.
  if (it != cache().end() && it->modified == fi.lastModified() && it->size == fi.size()) return &*it;
  QByteArray bytes;
  if (!ReadFileBytes(path, bytes)) return nullptr;
  ParsedFile p;
  p.modified = fi.lastModified();
  p.size = fi.size();
  Parse(bytes, p);
  return &*cache().insert(path, std::move(p));
}

}  // namespace

QString ReadIniValue(const QString& path, const QString& section, const QString& key) {
  const ParsedFile* f = Load(path);
  // A missing or unreadable file, an absent section and an absent key all give an empty string.
  if (!f) return {};
  auto s = f->sections.constFind(Fold(section));
  if (s == f->sections.constEnd()) return {};
  return s->value(Fold(key));
}

void ClearIniCache() {
  cache().clear();
}

}  // namespace vb
