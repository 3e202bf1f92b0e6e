#include "app/value_helpers.h"

#include <fontconfig/fontconfig.h>

#include "platform/vb_error.h"

namespace {

// A part of a colour text read as "&H" & part: hex digits only, at least one.
int32_t HexPart(const QString& part) {
  bool ok = !part.isEmpty();
  int32_t v = 0;
  for (QChar c : part) {
    int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
            : (c >= 'a' && c <= 'f')         ? c.unicode() - 'a' + 10
            : (c >= 'A' && c <= 'F')         ? c.unicode() - 'A' + 10
                                             : -1;
    if (d < 0) ok = false;
    v = v * 16 + (d < 0 ? 0 : d);
  }
  if (!ok) vb::Raise(vb::ErrTypeMismatch);
  return v;
}

QString Hex2(int v) {
  return QString::number(v, 16).toUpper().rightJustified(2, '0');
}

struct ColumnMemory {
  int16_t previous = 0;
  int16_t current = 0;
};
ColumnMemory& columnMemory() {
  static ColumnMemory m;
  return m;
}

}  // namespace

int32_t RGB2VB(const QString& rgb) {
  if (rgb.isEmpty()) return 0;
  int32_t result = 0;
  vb::Trap t("modGlobal:RGB2VB");
  t(2, [&] {
    const int32_t r = HexPart(rgb.left(2));
    const int32_t g = HexPart(rgb.mid(2, 2));
    const int32_t b = HexPart(rgb.right(2));
    result = r + 256 * g + 65536 * b;
  });
  return result;
}

uint8_t ExtractR(int32_t color) {
  return uint8_t(color & 255);
}
uint8_t ExtractG(int32_t color) {
  return uint8_t((color / 256) & 255);
}
uint8_t ExtractB(int32_t color) {
  return uint8_t((color / 65536) & 255);
}

QString VB2RGB(int32_t color) {
  return Hex2(ExtractR(color)) + Hex2(ExtractG(color)) + Hex2(ExtractB(color));
}

int16_t Min(int16_t a, int16_t b) {
  return a > b ? b : a;
}

int16_t Bool2Int(bool value) {
  return value ? 1 : 0;
}

bool InArray(const QStringList& array, const QString& text) {
  for (qsizetype i = 1; i < array.size(); ++i)
    if (array[i] == text) return true;
  return false;
}

QStringList& FontList() {
  static QStringList list;
  return list;
}

bool FontExists(const QString& faceName) {
  bool found = false;
  vb::Trap t("modGlobal:FontExists");
  t(1, [&] {
    if (faceName.trimmed().isEmpty()) return;
    // The font configuration resolves a name to an installed font: the name itself, a
    // font it stands for with the same metrics ("Times New Roman" -> "Liberation Serif",
    // bound as strongly as the name), or else a weakly bound fallback such as the
    // default sans font. Only the first two mean the face is there.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* resolved = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &resolved) == FcResultMatch) {
      const QString family = QString::fromUtf8(reinterpret_cast<const char*>(resolved));
      FcValue value;
      FcValueBinding binding;
      for (int i = 0;
           !found && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString || binding == FcValueBindingWeak) continue;
        found = family.compare(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)),
                               Qt::CaseInsensitive) == 0;
      }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  });
  return found;
}

ColumnSortResult ColumnSort(int columnHeaderIndex, int currentSortOrder) {
  ColumnMemory& m = columnMemory();
  ColumnSortResult r;
  r.sortOrder = currentSortOrder;
  m.current = int16_t(columnHeaderIndex - 1);
  if (m.current == m.previous) r.sortOrder = currentSortOrder == 1 ? 0 : 1;
  r.sortKey = m.current;
  m.previous = m.current;
  return r;
}

void ResetColumnSort() {
  columnMemory() = ColumnMemory();
}
