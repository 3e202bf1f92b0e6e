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
// the bytes its CRC record names, or without a record, those whose CRC text is `kept`.
bool HoldsAlbumAsSaved(const vb::HeldFolder& folder, const QString& albumFile, const QString& kept) {
  QString saved = ReadCrcRecord(albumFile);
  if (saved.isEmpty()) saved = kept;
  QByteArray bytes;
  return !saved.isEmpty() && folder.Read(QFileInfo(albumFile).fileName(), bytes, kAlbumFileBound) &&
         CrcText(bytes) == saved;
}

// The copies waiting in `from` copied into `to` (not synced: they still wait), where it
// lacks them or, with `overwrite`, over what it has of that name; false when one could not be.
bool CarryWaiting(const vb::HeldFolder& from, const vb::HeldFolder& to, const WaitingCopies& waiting,
                  bool overwrite) {
  QStringList names = waiting.names;
  if (waiting.all && !AlbumPictures(from, &names)) return false;
  for (const QString& name : std::as_const(names)) {
    if (!overwrite && to.Has(name)) continue;
    try {
      vb::CopyFileInto(from, name, to, name, overwrite, false);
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
    : folder_(std::move(folder)), waiting_(std::move(waiting)) {
  if (folder_) Choose(*folder_);
}

void AlbumFolderOwner::Choose(const vb::HeldFolder& found) {
  way_ = found.Way();
  chosen_.reset();
  Chosen chosen{found.Path()};
  if (!found.IsOpen() && found.Found(&chosen.device, &chosen.inode)) chosen_ = std::move(chosen);
}

void AlbumFolderOwner::MoveTo(const vb::HeldFolder& found) {
  Choose(found);
}

void AlbumFolderOwner::KeepAlbumFile(const QString& albumFile, const QString& crc) {
  keptFile_ = albumFile;
  keptCrc_ = crc;
}

const vb::HeldFolder* AlbumFolderOwner::Held() const {
  return folder_ && folder_->IsOpen() ? folder_.get() : nullptr;
}

const vb::HeldFolder* AlbumFolderOwner::ToWrite(const QString& albumFile) {
  const QString at = QDir::cleanPath(QFileInfo(albumFile).absolutePath());
  const vb::HeldFolder* held = Held();
  if (held && held->IsAt(at)) return held;
  // A real folder at the path, never a link put there; but for the link that led to the
  // folder at its hold, still there or made again to the same place, with a real folder
  // behind it.
  const QString way = !way_.isEmpty() && vb::LinkTarget(at) == way_ ? way_ : at;
  auto found = std::make_shared<const vb::HeldFolder>(way, vb::HeldFolder::Link::kRefuse);
  if (!found->IsOpen() || (way != at && !found->IsAt(at))) return nullptr;
  quint64 device = 0, inode = 0;
  const bool chosen = chosen_ && chosen_->path == at && found->Identity(&device, &inode) &&
                      device == chosen_->device && inode == chosen_->inode;
  if (!chosen && !HoldsAlbumAsSaved(*found, albumFile, keptFile_ == albumFile ? keptCrc_ : QString()))
    return nullptr;
  // The folder chosen takes all the album's pictures, as Save As gives them; the album's own
  // folder put back takes the copies it lacks.
  WaitingCopies carried = chosen ? WaitingCopies{{}, true} : waiting_;
  if (held && !carried.empty() && !CarryWaiting(*held, *found, carried, chosen)) return nullptr;
  if (held) waiting_ = std::move(carried);
  chosen_.reset();
  folder_ = std::move(found);
  return folder_.get();
}

}  // namespace album
