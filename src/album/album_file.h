#pragma once
// Saving, opening and loading the album file, its CRC record and version check,
// and the change mark.

#include <QString>

#include <functional>
#include <optional>

#include "album/album_answer.h"
#include "album/album_bounds.h"
#include "album/album_folder.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "platform/xml_doc.h"

namespace vb {
class HeldFolder;
}

namespace album {

// Writes the open album to sDst, a file of the folder the album holds (its AlbumFolderOwner):
// its copies waiting for the disk synced, VERSION brought up to date, PICCOUNT counted
// (the pages regrouped), LANG set, the file replaced atomically, its CRC recorded and the
// change mark removed. Not ok when the file could not be written (why: SaveFailed,
// NotSaved, or FolderLeft when sDst's folder is not the one held); AlbumSaved, the change
// mark, the old file and record and the copies waiting then stay as they were.
Answer SaveAlbum(const QString& sDst);
// The same into `folder` instead of the open album's own (Save As, before the album takes
// the new name and folder).
Answer SaveAlbumTo(const QString& sDst, AlbumFolderOwner& folder);

// Writes doc to the album file `path` with its CRC record, the one way every album
// file is written: the file and its record never disagree, also after a failure or a
// crash. Not ok when either could not be stored (SaveFailed: the file, NotSaved: its
// record); the file and record on disk are then the ones from before. Once written, the
// owner keeps the file's bytes as the album's (KeepAlbumFile).
// The album file goes only into the folder `folder` hands out for `path`
// (AlbumFolderOwner::ToWrite): nothing is written when it hands out none (FolderLeft). Its
// copies waiting are brought to the disk first, so that no album file names a picture that
// a crash could still take away; should that fail, nothing is written (SaveFailed) and they
// keep waiting. The folder's path is checked to lead to the folder held before that sync,
// after it, right before the file is staged, and again right before the staged file takes
// its name (below the folder's handle): should it lead elsewhere (a link put in the
// folder's place), nothing is written there (FolderLeft), and copies not yet synced keep
// waiting.
Answer WriteAlbumFile(const vb::XmlDoc& doc, const QString& path, AlbumFolderOwner& folder);

// The copy `name` written into the open album's folder without waiting for the disk: it
// is synced before the album's next album file is written (by SaveAlbum).
void SyncBeforeAlbumFile(const QString& name);

// Regroups every page of the document (pictures before texts, each kind in its
// order, other children dropped) and returns the number of distinct picture files.
int CntFigsInDom(vb::XmlDoc& doc);
int CntFigsInDom();

// The change mark: " " + [modGlobal] sChanged at the end of the caption.
QString ChangeMark();
void DOMChanged();
void DOMSaved();

// What a load did. A refusal says why in `answer` and left the open album as it was.
enum class LoadResult {
  Loaded,
  Refused,  // its path, CRC record, version, product or shape
  Damaged,  // the file could not be read or parsed
};
struct [[nodiscard]] LoadOutcome {
  LoadResult result = LoadResult::Refused;
  // LASTMAP of the loaded file, when it has one: the picture folder it was made from.
  std::optional<QString> lastMap;
  Answer answer;  // why it was refused
  bool loaded() const { return result == LoadResult::Loaded; }
};

// No fault when the views can hold `doc` as a product of this code and format, else why
// the file is refused.
using ShapeCheck =
    std::function<AlbumRefusal(const vb::XmlDoc& doc, const QString& pageType, const QString& albumFormat)>;

// The message that refuses a damaged album file, in the program's language.
QString AlbumRefusalText(const AlbumRefusal& refusal);

// Loads an album file into the document. The file is parsed into a fresh document;
// the open album (document, name, folder, flags, product, caption, PageCount) is
// replaced only when the CRC record, the parse, the version, the page-type code,
// `checkShape` and the box sizes all pass. The album name and albums folder are taken
// from the path (…/name/name.aml). Showing it is the caller's.
LoadOutcome LoadAlbum(const QString& sSrc, const ShapeCheck& checkShape = {});

// Refuses the file (AlbumTooLarge) when it holds more than kAlbumFileBound bytes;
// nothing of it was read.
Answer CheckAlbumSize(const QString& sFile);
// Refuses the file (ChangedOutside) when a CRC record exists and differs from the file
// once a stopped save (below) was settled.
Answer CheckCRC(const QString& sFile);
// Refuses the file: CheckAlbumSize, then CheckCRC. Opening an album asks this before
// reading the file (an order from the album list refuses alike as it reads the file,
// ReadAlbumFile); the join keeps to the size and settles a stopped save, without
// comparing the record.
Answer RefuseAlbumFile(const QString& sFile);
// A save stopped before its rename (a crash, or a failed rename whose old record could
// not go back) leaves its staged file beside the album file, and its record may name
// that staged file. Settled without a question: the album file in place stands, its
// record is written again from it and the staged file is removed. A staged file that a save
// under way holds (in this run or another: it keeps it locked until it has its name and its
// record) is left alone. True when such a save was settled (file and record agree); false,
// without reading the album file, when nothing is staged or a save holds it. Every reader of album files
// calls it first, through CheckCRC or directly (the listing, the join).
bool SettlePendingSave(const QString& path);
// Reads the album file `path`, a file of the folder `folder` holds, below the folder's
// handle (wherever its path leads now) into doc, and tells the owner: refused as
// RefuseAlbumFile refuses it (AlbumTooLarge, ChangedOutside, a stopped save settled first),
// ParseError when it cannot be read (no folder held) or parsed.
Answer ReadAlbumFile(AlbumFolderOwner& folder, const QString& path, vb::XmlDoc& doc);
// Refuses the album in doc (OldVersion: VERSION empty, not a digit, or below 2).
Answer CheckOldVersion(const vb::XmlDoc& doc);
Answer CheckOldVersion();

// No fault when every box of the document's pages stays within the reach an album file
// may hold (BoxMeasureFits) on a page of pageWidthUnits x pageHeightUnits, else the first
// box beyond it.
AlbumRefusal CheckBoxSizes(const vb::XmlDoc& doc, int pageWidthUnits, int pageHeightUnits);

// True when the page-type code is one of the products the program knows.
bool KnownPageType(const QString& pageType);

// A FILE or BACKGROUND value read from an album, or "" when it is not a plain file
// name (such a value is treated as missing).
QString FileAttr(const vb::XmlNode& e, const QString& name);

}  // namespace album
