#pragma once
// An album's folder: the folder held that the album's files go into, and the copies written
// there that still wait for the disk. The open album has one (AlbumState::Folder); a command
// that writes an album of its own (the join, the order of a listed album, Save As before the
// album takes its new name) holds one for it.

#include <QString>
#include <QStringList>

#include <memory>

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
// album's own folder found again at its path (ToWrite).
class AlbumFolderOwner {
 public:
  AlbumFolderOwner() = default;
  // Holds `folder` (nullptr, or one not open: none), with `waiting` written into it.
  explicit AlbumFolderOwner(std::shared_ptr<const vb::HeldFolder> folder, WaitingCopies waiting = {});

  // The folder held, nullptr when none is (or it could not be opened).
  const vb::HeldFolder* Held() const;
  std::shared_ptr<const vb::HeldFolder> Shared() const { return folder_; }

  // The folder the album's files go into while `albumFile` (the album's file, its path as a
  // save builds it now) leads there: the folder held, reached however. Else the album's own
  // folder put back at that path (restored, or a disk mounted again): a real folder there,
  // not a link, that holds the album's own file as last saved (its CRC record names its
  // bytes); it is held from then on, the copies waiting carried into it from the folder held
  // before where it lacks them. nullptr otherwise (another folder, a link to one, an empty
  // or a user's folder): nothing of the album is written there.
  const vb::HeldFolder* ToWrite(const QString& albumFile);

  WaitingCopies& Waiting() { return waiting_; }
  const WaitingCopies& Waiting() const { return waiting_; }

 private:
  std::shared_ptr<const vb::HeldFolder> folder_;
  WaitingCopies waiting_;
};

}  // namespace album
