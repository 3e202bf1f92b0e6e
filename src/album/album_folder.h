#pragma once
// An album's folder: the folder held that the album's files go into, and the copies written
// there that still wait for the disk. The open album has one (AlbumState::Folder); a command
// that writes an album of its own (the join, the order of a listed album, Save As before the
// album takes its new name) holds one for it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vb {
class HeldFolder;
}

namespace album {

// What was written into an album's folder without waiting for the disk (a fitted
// picture's copy, Save As's copies): it reaches the disk before the next album file that
// may name it is written.
struct WaitingCopies {
  QStringList names;  // files of the album's folder, each synced on its own
  bool all = false;   // the whole file system that holds the folder, in one pass
  bool empty() const { return names.isEmpty() && !all; }
};

// The album's pictures in the folder held `folder`: its files (a link to a file counts)
// whose lower-cased names end in "jpg", in name order regardless of letter case, listed
// below the folder's handle. False when it cannot be listed.
bool AlbumPictures(const vb::HeldFolder& folder, QStringList* names);

// The one owner of an album's folder. It holds the folder that the command which began the
// album's work found or made (an open, a new album, Save As, the join, an order), and hands
// out that folder or nothing: it never holds a folder by its path on its own, but for the
// album's own folder found again at its path (ToWrite). Not copied: whatever writes or
// cleans for the album borrows it and asks it at that moment.
class AlbumFolderOwner {
 public:
  AlbumFolderOwner() = default;
  // Holds `folder` (nullptr, or one not open: none), with `waiting` written into it. A
  // folder found at its path that could not be opened is the album's once it can be held
  // there (ToWrite).
  explicit AlbumFolderOwner(std::shared_ptr<const vb::HeldFolder> folder, WaitingCopies waiting = {});
  AlbumFolderOwner(AlbumFolderOwner&&) noexcept = default;
  AlbumFolderOwner& operator=(AlbumFolderOwner&&) noexcept = default;
  AlbumFolderOwner(const AlbumFolderOwner&) = delete;
  AlbumFolderOwner& operator=(const AlbumFolderOwner&) = delete;

  // The folder held, nullptr when none is (or it could not be opened).
  const vb::HeldFolder* Held() const;

  // The folder the album's files go into while `albumFile` (the album's file, its path as a
  // save builds it now) leads there: the folder held, reached however. Else the album's own
  // folder at that path, held from then on:
  // - the folder found there by the command that began the album's work, or by the Save As
  //   that moved it (MoveTo), when it could not be held then: that very folder, now held,
  //   the album's pictures copied into it from the folder held before as Save As copies them;
  // - the album's own folder put back at that path (restored, or a disk mounted again): a
  //   real folder there, or behind the link that led to the folder at its hold (that link
  //   still there, or made again to the same place), that holds the album's own file as last
  //   saved (its CRC record names its bytes; without a record, the bytes the album last read
  //   or wrote there), the copies waiting carried into it where it lacks them.
  // nullptr otherwise (another folder, a link to one, an empty or a user's folder): nothing
  // of the album is written there.
  const vb::HeldFolder* ToWrite(const QString& albumFile);

  // The album file `albumFile` as the album just read or wrote it: the CRC text of its bytes.
  void KeepAlbumFile(const QString& albumFile, const QString& crc);
  // The album goes on at the path of `found`, a folder that Save As found there but could not
  // hold: the folder held now stays where its pictures come from until that one is held.
  void MoveTo(const vb::HeldFolder& found);

  WaitingCopies& Waiting() { return waiting_; }
  const WaitingCopies& Waiting() const { return waiting_; }

 private:
  // The folder found at its path, not held: where the album goes once it is.
  struct Chosen {
    QString path;
    quint64 device = 0, inode = 0;
  };
  void Choose(const vb::HeldFolder& found);

  std::shared_ptr<const vb::HeldFolder> folder_;
  WaitingCopies waiting_;
  QString way_;  // where the link at the album's path led when its folder was held, or ""
  std::optional<Chosen> chosen_;
  QString keptFile_, keptCrc_;  // the album file as last read or written, and its CRC text
};

}  // namespace album
