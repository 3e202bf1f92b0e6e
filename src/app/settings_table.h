#pragma once
// Every value of the "Settings" section: its name, text form and default, in one
// table, with typed readers and writers and the start-up read of the main window.
// Every area reads and writes the settings through here.

#include <QString>

#include <cstdint>
#include <vector>

namespace settings {

enum class SettingForm {
  FolderPath,   // a folder path ending in "/"
  TrueFalse,    // "True" or "False"
  WholeNumber,  // decimal integer, read back as a 16-bit integer
  Fraction,     // single-precision decimal in the user's locale
  Text,         // any text
  Flag,         // "1" or anything else
};

struct SettingSpec {
  QString name;  // value name ("" for the albums folder, whose name is AlbumsDirName)
  SettingForm form;
  QString defaultText;  // "" where the default depends on the context (see DefaultFor)
};

// What the dynamic names and defaults depend on.
struct SettingsContext {
  QString appName;        // registry application name
  QString albumsDirName;  // value name of the albums folder, also the default folder's name
  QString documentsDir;   // the user's documents folder, no trailing "/"
  QString sortByName;     // modGlobal sFileName text
};

// The running program's context: its name and the albums folder's name from the text
// table, the user's documents folder.
SettingsContext Settings();

// The whole table, albums folder first.
const std::vector<SettingSpec>& SettingsTable();
const SettingSpec* FindSetting(const QString& name);
// Default text of a value in a context (albums folder, "Sort" and "LastMap" depend on it).
QString DefaultFor(const SettingsContext& ctx, const QString& name);

// Text forms.
QString BoolText(bool v);
QString RatioText(double v);  // single precision, seven significant digits, a decimal point in every locale

// Typed reads with the table's defaults; a stored text that is not of the value's
// form reads as the default.
QString ReadText(const SettingsContext& ctx, const QString& name);
bool ReadBool(const SettingsContext& ctx, const QString& name);
int16_t ReadInt16(const SettingsContext& ctx, const QString& name);
double ReadRatio(const SettingsContext& ctx, const QString& name);
void Store(const SettingsContext& ctx, const QString& name, const QString& text);
inline void StoreBool(const SettingsContext& ctx, const QString& name, bool v) {
  Store(ctx, name, BoolText(v));
}

// The settings the program keeps while it runs. The defaults here are the table's
// defaults too.
struct RunSettings {
  bool GridOn = false;
  bool ShowThumbnails = true;
  bool ShowStyles = true;
  int16_t PrintDPI = 200;
  int16_t JPEGQuality = 75;
  int16_t GridSizePx = 10;
  QString ThumbSort;
};
// The running program's settings: the defaults until the main window's start-up reads
// the stored ones.
RunSettings& Run();

// The values the main window reads at start-up.
struct StartupSettings : RunSettings {
  QString AlbumsDir;  // ends in "/"
  QString LastMap;
  QString FirstDialogFlag;  // "KAL" for partner quend, "VB" for the others
};
StartupSettings ReadStartupSettings(const SettingsContext& ctx, const QString& partnerCode);

// Folder the folder tree opens at: the parent of the last folder clicked (with its
// trailing "/"), the documents folder itself when that was the last one.
QString TreeStartFolder(const QString& lastMap, const QString& documentsDir);
// True when the first dialog is the album manager rather than the sample offer.
bool SkipSampleOffer(const QString& flag);
// Albums folder with exactly one trailing "/".
QString WithTrailingSlash(const QString& folder);

}  // namespace settings
