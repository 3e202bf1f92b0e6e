#pragma once
// The fuzz targets' entry points: each feeds one input to a reader of outside data
// exactly as the program reads such a file. The fuzz executables call one of them
// per input; the replay test calls them with every input kept in tests/fuzz/corpus.
// An entry returns 0; a fault it finds crashes, or aborts when a reader breaks its
// own promise.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

// An album file opened as the user opens one: parse, checks and the overview build.
int AlbumFile(const uint8_t* data, size_t size);
// A picture file's header: size, depth and kind, and the JPEG header the decoder reads.
int ImageHeader(const uint8_t* data, size_t size);
// A folder's thumbnail.dat read by the thumbnail list.
int ThumbCache(const uint8_t* data, size_t size);
// An album folder's miniature.dat read when the album opens.
int MiniatureCache(const uint8_t* data, size_t size);
// The program folder's language file read into the text table.
int LanguageFile(const uint8_t* data, size_t size);
// The settings file read and written by the settings store.
int SettingsStore(const uint8_t* data, size_t size);
// A workbook for the text import, read as .xls, .xlsx and .ods.
int Workbook(const uint8_t* data, size_t size);
// The order service's reply to the order notification, judged as the order takes it.
int OrderReply(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // folder name of its corpus
  Entry entry;
};
inline constexpr Target kTargets[] = {{"album_file", AlbumFile},       {"image_header", ImageHeader},
                                      {"thumb_cache", ThumbCache},     {"miniature_cache", MiniatureCache},
                                      {"language_file", LanguageFile}, {"settings_store", SettingsStore},
                                      {"workbook", Workbook},          {"order_reply", OrderReply}};

// Aborts with a message when a reader broke its promise (a fuzzing finding).
void Check(bool ok, const char* what);

// A folder of this process for one target's files, made on first use.
QString WorkDir(const char* target);

// Writes a file whole (folders made as needed); false when it could not be written.
bool WriteBytes(const QString& path, const QByteArray& bytes);

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz
