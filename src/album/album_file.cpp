#include "album/album_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "album/album_doc.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/cls_crc.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "platform/fs_util.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

const QString kPicture = QStringLiteral("PICTURE");
const QString kFixedPicture = QStringLiteral("FIXED_PICTURE");
const QString kText = QStringLiteral("TEXT");
const QString kFixedText = QStringLiteral("FIXED_TEXT");

// Distinct picture-file names, compared exactly.
class NameList {
 public:
  void AddIf(const QString& name) {
    if (!name.isEmpty()) names_.insert(name);
  }
  int Count() const { return int(names_.size()); }

 private:
  QSet<QString> names_;
};

// A background stored in the album folder has a numeric name ("01.jpg").
void AddBackground(NameList& list, const vb::XmlNode& e) {
  const QString bg = FileAttr(e, QStringLiteral("BACKGROUND"));
  if (IsAlbumBackground(bg)) list.AddIf(bg);
}

}  // namespace

QString FileAttr(const vb::XmlNode& e, const QString& name) {
  const QString v = e.attr(name);
  return IsPlainFileName(v) ? v : QString();
}

bool KnownPageType(const QString& pageType) {
  static const QRegularExpression kAlbum(QStringLiteral("^[0-9]{2}(A4P?|A5|LUX)R?$"));
  static const QStringList kFixed = {
      QStringLiteral("KAL"),  QStringLiteral("KALP"),   QStringLiteral("CM1"),     QStringLiteral("CM2"),
      QStringLiteral("CRD1"), QStringLiteral("CRD2"),   QStringLiteral("CRD3"),    QStringLiteral("K1"),
      QStringLiteral("K2"),   QStringLiteral("POSTER"), QStringLiteral("POSTERP"), QStringLiteral("SAMPLE")};
  return kFixed.contains(pageType) || kAlbum.match(pageType).hasMatch();
}

AlbumRefusal CheckBoxSizes(const vb::XmlDoc& doc, int pageWidthUnits, int pageHeightUnits) {
  static const QString kMeasures[] = {QStringLiteral("LEFT"),   QStringLiteral("TOP"),
                                      QStringLiteral("WIDTH"),  QStringLiteral("HEIGHT"),
                                      QStringLiteral("WIDTH2"), QStringLiteral("HEIGHT2")};
  int p = 0;
  for (const vb::XmlNode& page : doc.root().children(QStringLiteral("PAGE"))) {
    ++p;
    for (const vb::XmlNode& e : page.children())
      for (const QString& m : kMeasures) {
        const QString v = e.attr(m);
        // Read as the views read it.
        if (!v.isEmpty() && !BoxMeasureFits(vb::Val(v), pageWidthUnits, pageHeightUnits))
          return {AlbumFault::BoxTooLarge,
                  {QString::number(p), e.name(), m, v, QString::number(kMaxBoxReachInPages)}};
      }
  }
  return {};
}

namespace {

// A box's kind and a measure of it in the program's words, for the damaged-size refusal.
QStringList BoxSizeWords(QStringList values) {
  if (values.size() < 3) return values;
  static const QStringList kKinds = {kPicture, kFixedPicture, kText, kFixedText};
  const QString kind = kKinds.contains(values[1]) ? values[1] : QStringLiteral("Other");
  values[1] = GetFromINI(QStringLiteral("frmBrenvix"), "DamagedBox." + kind);
  values[2] = GetFromINI(QStringLiteral("frmBrenvix"), "DamagedMeasure." + values[2]);
  return values;
}

}  // namespace

QString AlbumRefusalText(const AlbumRefusal& refusal) {
  static const std::pair<AlbumFault, const char*> kKeys[] = {
      {AlbumFault::NotAnAlbum, "NotAnAlbum"},
      {AlbumFault::PageNumber, "DamagedPageNumber"},
      {AlbumFault::TooManyPictures, "DamagedPictures"},
      {AlbumFault::TooManyTexts, "DamagedTexts"},
      {AlbumFault::TooManyCalendarPictures, "DamagedCalendarPictures"},
      {AlbumFault::TooManyCalendarTexts, "DamagedCalendarTexts"},
      {AlbumFault::TooManyPages, "DamagedPages"},
      {AlbumFault::BoxTooLarge, "DamagedBoxSize"},
  };
  for (const auto& [fault, key] : kKeys)
    if (fault == refusal.fault)
      return GetFromINI(QStringLiteral("frmBrenvix"), QString::fromLatin1(key),
                        fault == AlbumFault::BoxTooLarge ? BoxSizeWords(refusal.values) : refusal.values);
  return {};
}

int CntFigsInDom(vb::XmlDoc& doc) {
  vb::Trap trap(QStringLiteral("frmBrenvix:CntFigsInDom"));
  NameList list;
  const vb::XmlNode root = doc.root();
  if (!root) return 0;
  trap(1, [&] { AddBackground(list, root); });
  for (vb::XmlNode page : root.children(QStringLiteral("PAGE"))) {
    trap(2, [&] {
      AddBackground(list, page);
      std::vector<vb::XmlNode> pictures, texts, others;
      for (const vb::XmlNode& e : page.children()) {
        const QString n = e.name();
        if (n == kPicture || n == kFixedPicture)
          pictures.push_back(e);
        else if (n == kText || n == kFixedText)
          texts.push_back(e);
        else
          others.push_back(e);
      }
      // Pictures first, then texts, each kind keeping its order; moving the nodes
      // to the end in that order rebuilds the page without copying.
      for (vb::XmlNode e : pictures) {
        if (!e.attr(QStringLiteral("SOURCE")).isEmpty()) list.AddIf(FileAttr(e, QStringLiteral("FILE")));
        while (e.hasChildNodes()) e.raw().remove_child(e.raw().first_child());
        page.appendMove(e);
      }
      for (const vb::XmlNode& e : texts) page.appendMove(e);
      for (const vb::XmlNode& e : others) page.removeChild(e);
      // Stray character data directly inside a PAGE goes too: a page holds elements only.
      for (pugi::xml_node c = page.raw().first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c.type() != pugi::node_element) page.raw().remove_child(c);
        c = next;
      }
    });
  }
  return list.Count();
}

int CntFigsInDom() {
  return CntFigsInDom(Album().oDOM);
}

QString ChangeMark() {
  return QLatin1Char(' ') + Texts().modGlobal_sChanged;
}

void DOMChanged() {
  AlbumState& st = Album();
  const QString mark = ChangeMark();
  if (!st.Caption.endsWith(mark)) SetCaption(st.Caption + mark);
  st.AlbumSaved = false;
}

void DOMSaved() {
  AlbumState& st = Album();
  const QString mark = ChangeMark();
  if (st.Caption.endsWith(mark)) SetCaption(st.Caption.left(st.Caption.size() - mark.size()));
  st.AlbumSaved = true;
}

Answer SaveAlbum(const QString& sDst) {
  return SaveAlbumTo(sDst, Album().Folder);
}

Answer SaveAlbumTo(const QString& sDst, AlbumFolderOwner& folder) {
  vb::Trap trap(QStringLiteral("frmBrenvix:SaveAlbum"));
  AlbumState& st = Album();
  vb::XmlNode root = st.oDOM.root();
  if (!root) {
    // Never replace an album file by an empty document.
    return Say(Said::SaveFailed, {sDst});
  }
  trap(1, [&] {
    const auto version = root.getAttr(QStringLiteral("VERSION"));
    if (version && VersionNeedsUpdate(*version)) root.setAttr(QStringLiteral("VERSION"), kProgramVersion);
  });
  trap(2, [&] { root.setAttr(QStringLiteral("PICCOUNT"), QString::number(CntFigsInDom(st.oDOM))); });
  trap(3, [&] { root.setAttr(QStringLiteral("LANG"), LanguageCodeText()); });
  Answer written = WriteAlbumFile(st.oDOM, sDst, folder);
  if (!written.ok()) return written;
  trap(6, [&] { DOMSaved(); });
  return {};
}

Answer CheckAlbumSize(const QString& sFile) {
  const QFileInfo file(sFile);
  if (!file.isFile() || file.size() <= kAlbumFileBound) return {};
  return Say(Said::AlbumTooLarge, {sFile});
}

namespace {

// The folder that holds `path`, absolute and clean.
QString FolderOf(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// Where a save keeps the new album file until its record is stored: hidden, beside it
// (beside the file a link names, so that the rename stays within one folder), under a
// name no file of the user's carries by chance: a settle removes what lies there.
QString StagedAlbumFile(const QString& path) {
  QFileInfo fi(path);
  if (fi.isSymLink() && fi.exists()) fi = QFileInfo(fi.canonicalFilePath());
  return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".album-studio-staged");
}

}  // namespace

void SyncBeforeAlbumFile(const QString& name) {
  QStringList& names = Album().Folder.Waiting().names;
  if (!names.contains(name)) names << name;
}

// A file and its record are two stores that cannot change at one instant, and a file
// its record does not name is refused at the next open. So the new file waits beside
// the old one until its record is stored:
//   1. the bytes are written and synced to the staged file (the album file untouched);
//   2. the record takes their CRC;
//   3. the staged file is renamed over the album file.
// A failure at 1 or 2 leaves the old file with its old record (the staged file goes);
// a failure at 3 puts the old record back. A crash after 1 leaves the old pair and the
// staged file; a crash after 2 leaves a record that names the staged file. The next
// check settles either without a word (SettlePendingSave): the file in place stands.
// Nothing is copied: a backup of the old file would cost a second write of every save
// and still leave a moment of a new file with an old record.
Answer WriteAlbumFile(const vb::XmlDoc& doc, const QString& path, AlbumFolderOwner& owner) {
  const QString at = FolderOf(path);
  // Nothing is synced for a path that leads elsewhere: the copies keep waiting.
  const vb::HeldFolder* folder = owner.ToWrite(path);
  if (!folder) return Say(Said::FolderLeft, {path});
  const auto there = [&] { return folder->IsAt(at); };
  WaitingCopies& waiting = owner.Waiting();
  if (!waiting.empty()) {
    if (!folder->Sync(waiting.names, waiting.all)) return Say(Said::SaveFailed, {path});
    waiting = {};
  }
  // The staged file stays this save's until it has its name and its record: its lock,
  // held to the end of the save, keeps a settle in another run (an open, the album list)
  // from taking it for a stopped save's. Whatever stops the save, it goes while still the
  // file this save staged.
  const QString staged = StagedAlbumFile(path);
  const bool inFolder = FolderOf(staged) == at;
  vb::StagedLock lock;
  const auto failed = [&](Said why) { return Say(there() ? why : Said::FolderLeft, {path}); };
  // Looked at again once the copies are synced, before anything of the album file is
  // written: nothing is staged or recorded for a path that leads elsewhere now.
  if (!there()) return Say(Said::FolderLeft, {path});
  QByteArray written;
  Answer stagedAnswer = DOMStage(doc, path, staged, &written, inFolder ? folder : nullptr, &lock);
  if (!stagedAnswer.ok()) return failed(Said::SaveFailed);
  const QString before = ReadCrcRecord(path), crc = CrcText(written);
  if (!WriteCrcRecord(path, crc)) {
    lock.Remove();
    return failed(Said::NotSaved);
  }
  if (!vb::CommitStaged(staged, path, nullptr, there, inFolder ? folder : nullptr)) {
    // Should the old record not go back either, the staged file stays, and the next
    // reader settles it (SettlePendingSave): the old file stands.
    if (WriteCrcRecord(path, before)) lock.Remove();
    return failed(Said::SaveFailed);
  }
  owner.KeepAlbumFile(path, crc);
  return {};
}

// A staged file beside the album file is what a stopped save left. Its record names the
// staged file (stopped after storing the record) or the file in place (stopped before).
// Nothing tells a save cut off by a crash from one the user was told failed, and neither
// was ever reported as done: the file in place, the last save that completed, stands.
// The record is written again from it and the staged file goes, without a question. A
// record that names neither file, or an album file that is not there (the staged file is
// then the only copy), is left as it is.
bool SettlePendingSave(const QString& path) {
  // A save under way (in this run or another) holds its staged file until it has its name
  // and its record: it is left alone. What is looked at below is looked at under the lock.
  vb::StagedLock staged;
  if (vb::TakeStaged(StagedAlbumFile(path), &staged) != vb::Staged::kTaken || !QFileInfo(path).isFile())
    return false;
  const QString record = ReadCrcRecord(path), inPlace = GetFileCRC(path);
  if (record.isEmpty() || inPlace.isEmpty()) return false;
  if (record != inPlace) {
    QByteArray bytes;
    if (!staged.Read(bytes, kAlbumFileBound) || CrcText(bytes) != record || !WriteCrcRecord(path, inPlace))
      return false;
  }
  return staged.Remove();
}

Answer CheckCRC(const QString& sFile) {
  if (sFile.isEmpty()) return {};
  SettlePendingSave(sFile);
  const QString record = ReadCrcRecord(sFile);
  if (record.isEmpty() || record == GetFileCRC(sFile)) return {};
  return Say(Said::ChangedOutside, {sFile});
}

Answer RefuseAlbumFile(const QString& sFile) {
  Answer size = CheckAlbumSize(sFile);
  if (!size.ok()) return size;
  return CheckCRC(sFile);
}

Answer ReadAlbumFile(AlbumFolderOwner& folder, const QString& path, vb::XmlDoc& doc) {
  if (Answer refused = CheckAlbumSize(path); !refused.ok()) return refused;
  SettlePendingSave(path);
  const QString name = QFileInfo(path).fileName();
  QByteArray read;
  static const vb::HeldFolder kNone{QString()};  // none held: nothing can be read
  const vb::HeldFolder& held = folder.Held() ? *folder.Held() : kNone;
  Answer parsed = DOMLoadFrom(doc, held, name, &read, kAlbumFileBound);
  // Where a record exists, what was read is compared with it before its parse is looked at,
  // as an open compares it: a missing file has no CRC, an empty one that of no bytes, and a
  // file that is not the one last saved is refused as changed, whatever else is wrong with it.
  const QString record = ReadCrcRecord(path);
  const QString found = read.isEmpty() && !held.IsFile(name) ? QString() : CrcText(read);
  if (!record.isEmpty() && record != found) {
    doc.clear();
    return Say(Said::ChangedOutside, {path});
  }
  if (parsed.ok()) folder.KeepAlbumFile(path, found);
  return parsed;
}

Answer CheckOldVersion(const vb::XmlDoc& doc) {
  const auto version = doc.root().getAttr(QStringLiteral("VERSION"));
  if (!VersionRefused(version)) return {};
  const QChar c = version->isEmpty() ? QChar() : version->front();
  if (c < QLatin1Char('0') || c > QLatin1Char('9'))
    vb::ReportError(vb::VbError(vb::ErrTypeMismatch), QStringLiteral("modGlobal:CheckOldVersion"), 1);
  return Say(Said::OldVersion, {*version});
}

Answer CheckOldVersion() {
  return CheckOldVersion(Album().oDOM);
}

LoadOutcome LoadAlbum(const QString& sSrc, const ShapeCheck& checkShape) {
  vb::Trap trap(QStringLiteral("frmBrenvix:LoadAlbum"));
  AlbumState& st = Album();
  auto refuse = [](Answer why, LoadResult r = LoadResult::Refused) {
    return LoadOutcome{r, std::nullopt, std::move(why)};
  };
  // Saving writes to AlbumHome/name/name.aml: a file in a folder of another name, or
  // with another extension (X.AML), would be saved over a different file.
  const QFileInfo file(QDir::cleanPath(QFileInfo(sSrc).absoluteFilePath()));
  if (file.fileName() != QFileInfo(file.absolutePath()).fileName() + QStringLiteral(".aml")) {
    return refuse(Say(Said::NotNamedLikeFolder, {sSrc}));
  }
  const QString name = file.completeBaseName();
  QString albumsDir = QFileInfo(file.absolutePath()).absolutePath();
  if (!albumsDir.endsWith(QLatin1Char('/'))) albumsDir += QLatin1Char('/');
  // The path as saving spells it, which keys the CRC record: another spelling of the
  // same file ("a//b", "./") must not escape the check.
  const QString path = AlbumPath(albumsDir, name);
  // The album's folder, held from here on the way its path leads (a link there followed
  // once, and kept as the way to it): the album's saves go into it, or into the album's own
  // folder its owner finds again at the path, or nowhere. The owner keeps the bytes read.
  AlbumFolderOwner folder(
      std::make_shared<const vb::HeldFolder>(FolderOf(path), vb::HeldFolder::Link::kFollow));
  if (Answer refused = RefuseAlbumFile(path); !refused.ok()) return refuse(std::move(refused));
  vb::XmlDoc fresh;
  QByteArray read;
  if (Answer parsed = DOMLoad(fresh, path, &read); !parsed.ok())
    return refuse(std::move(parsed), LoadResult::Damaged);
  folder.KeepAlbumFile(path, CrcText(read));
  if (Answer old = CheckOldVersion(fresh); !old.ok()) return refuse(std::move(old));
  const vb::XmlNode root = fresh.root();
  const QString pageType = root.attr(QStringLiteral("PAGETYPE"));
  if (!KnownPageType(pageType)) {
    return refuse(Say(Said::UnknownProduct, {pageType, path}));
  }
  // The page model must be able to hold the file before it replaces the open album,
  // and its boxes must stay within reach of the product's page.
  AlbumRefusal shapeRefusal;
  trap(5, [&] {
    ProductSpecs next = Product();
    DecodeProduct(pageType, root.attr(QStringLiteral("COVER")), next);
    if (checkShape) shapeRefusal = checkShape(fresh, pageType, next.AlbumFormat);
    if (!shapeRefusal) shapeRefusal = CheckBoxSizes(fresh, next.PageWidthUnits, next.PageHeightUnits);
  });
  if (shapeRefusal) {
    Answer damaged = Say(Said::Damaged);
    damaged.refusal = shapeRefusal;
    return refuse(std::move(damaged));
  }

  // Texts holding characters an XML 1.0 file cannot carry (written by an older
  // version) are cleaned; the album then counts as changed, so that its next save
  // writes a file every XML parser reads.
  const bool cleaned = CleanDocumentTexts(fresh);

  // Every check passed: the file becomes the open album, with the folder held since the
  // load began.
  st.Folder = std::move(folder);
  st.AlbumName = name;
  st.AlbumHome = albumsDir;
  st.AlbumsDir = albumsDir;
  st.AlbumSaved = true;
  st.oDOM = std::move(fresh);
  st.PageType = pageType;
  LoadOutcome loaded{LoadResult::Loaded, st.oDOM.root().getAttr(QStringLiteral("LASTMAP")), {}};
  st.CoverType = st.oDOM.root().attr(QStringLiteral("COVER"));
  trap(9, [&] { SetAlbumSpecs(); });
  trap(10, [&] {
    UpdateCaption(path);
    if (cleaned) DOMChanged();
  });
  CountPages();
  return loaded;
}

}  // namespace album
