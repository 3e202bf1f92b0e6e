/*
 * Keeps every value of the "Settings" section in one static table with its name, text form and
 * default. It reads and writes these values under the application name taken from the text table.
 * A read falls back to the value's default when the stored text is missing or is not of its form.
 * Names and defaults that depend on the language file come through a SettingsContext built by
 * Settings().
 */
#include "app/settings_table.h"

#include <QLocale>

#include "app/text_table.h"
#include "platform/imaging/folder_paths.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace settings {

namespace {
const QString kSection = QStringLiteral("Settings");
}

SettingsContext Settings() {
  const TextTable& t = Texts();
  // These values come from the text table, so AppName is empty before its first load stage and
  // AlbumsDirName is empty before the second.
  return {t.AppName, t.AlbumsDirName, imaging::DocumentsFolder(), t.modGlobal_sFileName};
}

RunSettings& Run() {
  static RunSettings s;
  return s;
}

const std::vector<SettingSpec>& SettingsTable() {
  // The boolean and number defaults are taken from a default RunSettings, so they match the
  // in-memory defaults. The table itself is built only on the first call.
  const RunSettings d;
  static const std::vector<SettingSpec> table = {
      {"", SettingForm::FolderPath, ""},
      {"Snap2Grid", SettingForm::TrueFalse, BoolText(d.GridOn)},
      {"GridSize", SettingForm::WholeNumber, QString::number(d.GridSizePx)},
      {"Thumbnails", SettingForm::TrueFalse, BoolText(d.ShowThumbnails)},
      {"Styles", SettingForm::TrueFalse, BoolText(d.ShowStyles)},
      {"DPI", SettingForm::WholeNumber, QString::number(d.PrintDPI)},
      {"JPG", SettingForm::WholeNumber, QString::number(d.JPEGQuality)},
      {"Sort", SettingForm::Text, ""},
      {"LastMap", SettingForm::FolderPath, ""},
      {"WidthRatio", SettingForm::Fraction, ""},
      {"HeightRatio", SettingForm::Fraction, ""},
      {"VB", SettingForm::Flag, "0"},
      {"KAL", SettingForm::Flag, "0"},
      {"Font", SettingForm::Text, "Times New Roman"},
      {"FontSize", SettingForm::Text, "12pt"},
      {"FontColor", SettingForm::WholeNumber, "16711680"},
      {"FontBold", SettingForm::Flag, "0"},
      {"FontItalic", SettingForm::Flag, "0"},
      {"FontUnderline", SettingForm::Flag, "0"},
      {"FontAlign", SettingForm::Text, "C"},
  };
  return table;
}

const SettingSpec* FindSetting(const QString& name) {
  // Linear search that returns the first match; the name "" finds the albums-folder entry.
  for (const auto& s : SettingsTable())
    if (s.name == name) return &s;
  return nullptr;
}

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith('/') ? folder : folder + '/';
}

QString DefaultFor(const SettingsContext& ctx, const QString& name) {
  // The albums folder is asked for either by "" or by its value name. For example, documents
  // "/home/u/Documents" with the name "My Albums" gives "/home/u/Documents/My Albums/".
  if (name.isEmpty() || name == ctx.albumsDirName) return ctx.documentsDir + '/' + ctx.albumsDirName + '/';
  if (name == "Sort") return ctx.sortByName;
  if (name == "LastMap") return ctx.documentsDir;
  // Ratios default to a third, which is "0.3333333" in the stored form.
  if (name == "WidthRatio" || name == "HeightRatio") return RatioText(1.0 / 3.0);
  const SettingSpec* s = FindSetting(name);
  return s ? s->defaultText : QString();
}

QString BoolText(bool v) {
  return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Numbers are stored in one fixed form (a point, no group separators), whatever the
// user's locale, so that a store written under one locale reads back under another.
QString RatioText(double v) {
  return QLocale::c().toString(static_cast<float>(v), 'g', 7);
}

static QString ValueName(const SettingsContext& ctx, const QString& name) {
  // The albums folder is stored under its language-dependent value name rather than under "".
  return name.isEmpty() ? ctx.albumsDirName : name;
}

QString ReadText(const SettingsContext& ctx, const QString& name) {
  return vb::GetSetting(ctx.appName, kSection, ValueName(ctx, name), DefaultFor(ctx, name));
}

static bool ParseBool(const QString& t, bool* ok) {
  const QString s = t.trimmed();
  *ok = true;
  if (s.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (s.compare("False", Qt::CaseInsensitive) == 0) return false;
  // Numeric text counts as true when it is nonzero, so "1" and "-1" read as true and "0" reads as
  // false.
  if (vb::IsNumeric(s)) return vb::Val(s) != 0;
  *ok = false;
  return false;
}

bool ReadBool(const SettingsContext& ctx, const QString& name) {
  bool ok = false;
  const bool v = ParseBool(ReadText(ctx, name), &ok);
  if (ok) return v;
  // A stored text that is not a boolean falls back to the default; if the default is not one
  // either, the result is false.
  return ParseBool(DefaultFor(ctx, name), &ok);
}

static bool ParseInt16(const QString& t, int16_t* out) {
  if (!vb::IsNumeric(t)) return false;
  // A number that vb::CInt refuses raises vb::VbError, and the text then counts as not of the
  // form.
  try {
    *out = vb::CInt(vb::Val(t.trimmed()));
    return true;
  } catch (const vb::VbError&) {
    return false;
  }
}

int16_t ReadInt16(const SettingsContext& ctx, const QString& name) {
  int16_t v = 0;
  if (ParseInt16(ReadText(ctx, name), &v)) return v;
  // v changes only on a successful parse, so a default that does not parse leaves 0.
  ParseInt16(DefaultFor(ctx, name), &v);
  return v;
}

double ReadRatio(const SettingsContext& ctx, const QString& name) {
  const QString t = ReadText(ctx, name).trimmed();
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double v = c.toDouble(t, &ok);
  // Older stores wrote the user's decimal comma ("0,3333333"); a ratio has no thousands.
  if (!ok && t.count(',') == 1 && !t.contains('.')) v = c.toDouble(QString(t).replace(',', '.'), &ok);
  return ok ? v : 1.0 / 3.0;
}

void Store(const SettingsContext& ctx, const QString& name, const QString& text) {
  if (ctx.appName.isEmpty()) return;  // before the language file is read there is no application
  vb::SaveSetting(ctx.appName, kSection, ValueName(ctx, name), text);
}

StartupSettings ReadStartupSettings(const SettingsContext& ctx, const QString& partnerCode) {
  StartupSettings s;
  s.AlbumsDir = WithTrailingSlash(ReadText(ctx, ""));
  s.GridOn = ReadBool(ctx, "Snap2Grid");
  s.ShowThumbnails = ReadBool(ctx, "Thumbnails");
  s.ShowStyles = ReadBool(ctx, "Styles");
  s.PrintDPI = ReadInt16(ctx, "DPI");
  // A stored 250 is read as 300.
  if (s.PrintDPI == 250) s.PrintDPI = 300;
  s.JPEGQuality = ReadInt16(ctx, "JPG");
  s.GridSizePx = ReadInt16(ctx, "GridSize");
  s.ThumbSort = ReadText(ctx, "Sort");
  s.LastMap = ReadText(ctx, "LastMap");
  // Partner "quend" reads its first-dialog flag from "KAL"; every other partner reads it from
  // "VB".
  s.FirstDialogFlag = ReadText(ctx, partnerCode == "quend" ? "KAL" : "VB");
  return s;
}

QString TreeStartFolder(const QString& lastMap, const QString& documentsDir) {
  QString l = lastMap;
  // Strips the last part of the path, so "/home/u/Pictures/Trips" becomes "/home/u/Pictures/". A
  // path that already ends in "/" stays as it is.
  if (l != documentsDir && l.contains('/')) {
    while (!l.isEmpty() && !l.endsWith('/')) l.chop(1);
  }
  return l;
}

bool SkipSampleOffer(const QString& flag) {
  return flag == "1";
}

}  // namespace settings
