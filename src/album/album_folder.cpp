#include "album/album_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "album/album_bounds.h"
#include "album/album_state.h"
#include "album/cls_crc.h"
#include "platform/fs_util.h"
#include "platform/vb_error.h"

namespace album {

namespace {

// Whether the folder held `folder` holds the album file `name` as last saved at `albumFile`:
// the bytes its CRC record names.
bool HoldsAlbumAsSaved(const vb::HeldFolder& folder, const QString& albumFile) {
  const QString record = ReadCrcRecord(albumFile);
  QByteArray bytes;
  return !record.isEmpty() && folder.Read(QFileInfo(albumFile).fileName(), bytes, kAlbumFileBound) &&
         CrcText(bytes) == record;
}

// The copies waiting in `from` that `to` lacks, copied into it (not synced: they still
// wait); false when one could not be.
bool CarryWaiting(const vb::HeldFolder& from, const vb::HeldFolder& to, const WaitingCopies& waiting) {
  QStringList names = waiting.names;
  if (waiting.all && !AlbumPictures(from, &names)) return false;
  for (const QString& name : std::as_const(names)) {
    if (to.Has(name)) continue;
    try {
      vb::CopyFileInto(from, name, to, name, false, false);
    } catch (const vb::VbError&) {
      if (waiting.all && !from.Has(name)) continue;
      return false;
    }
  }
  return true;
}

}  // namespace

bool AlbumPictures(const vb::HeldFolder& folder, QStringList* names) {
  std::vector<QByteArray> entries;
  if (!folder.Names(&entries)) return false;
  QStringList pictures;
  for (const QByteArray& entry : entries)
    if (const QString name = QFile::decodeName(entry);
        name.toLower().endsWith(QLatin1String("jpg")) && folder.IsFile(name))
      pictures << name;
  pictures.sort(Qt::CaseInsensitive);
  *names << pictures;
  return true;
}

AlbumFolderOwner::AlbumFolderOwner(std::shared_ptr<const vb::HeldFolder> folder, WaitingCopies waiting)
    : folder_(std::move(folder)), waiting_(std::move(waiting)) {}

const vb::HeldFolder* AlbumFolderOwner::Held() const {
  return folder_ && folder_->IsOpen() ? folder_.get() : nullptr;
}

const vb::HeldFolder* AlbumFolderOwner::ToWrite(const QString& albumFile) {
  const QString at = QDir::cleanPath(QFileInfo(albumFile).absolutePath());
  if (const vb::HeldFolder* held = Held(); held && held->IsAt(at)) return held;
  // The album's own folder put back at its path: a real folder, never a link put there.
  auto found = std::make_shared<const vb::HeldFolder>(at, vb::HeldFolder::Link::kRefuse);
  if (!found->IsOpen() || !HoldsAlbumAsSaved(*found, albumFile)) return nullptr;
  if (const vb::HeldFolder* held = Held();
      held && !waiting_.empty() && !CarryWaiting(*held, *found, waiting_))
    return nullptr;
  folder_ = std::move(found);
  return folder_.get();
}

}  // namespace album
