/*
 * Sets a library background for one page or for the odd, even or all pages. Each path resolves the
 * library file with GetBGFile. It gets the name to store through NameToWrite, which copies
 * numbered backgrounds into the album folder with CopyIntoAlbum. It then writes BACKGROUND and
 * clears PAPERCOLOR in the document, repaints and calls DOMChanged. A missing file or a failed
 * copy ends the call with nothing changed. ApplyToPages also rebuilds the template's picture and
 * the thumbnail images.
 */
#include "decor/set_background.h"

#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/value_helpers.h"
#include "decor/decor_rules.h"
#include "mainform/main_form.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace decor {

namespace {

// The name to write for a library file: the name itself, or the album folder's copy
// of a numbered background; "" when that copy could not be made.
QString NameToWrite(const QString& file, const QString& name) {
  return overview::IsNumberedBackground(name) ? CopyIntoAlbum(file, name) : name;
}

// The album-wide background on the template and every selected page.
void ApplyToPages(int libraryPage, const QString& name, Pages pages, bool album) {
  vb::Trap t(pages == Pages::All   ? "modGlobal:SetAllBackgrounds"
             : pages == Pages::Odd ? "modGlobal:SetAllRectoBackgrounds"
                                   : "modGlobal:SetAllVersoBackgrounds");
  const QString file = album::GetBGFile(libraryPage, name);
  if (file.isEmpty()) return;
  const QString written = NameToWrite(file, name);
  if (written.isEmpty()) return;
  vb::XmlNode root = album::Album().oDOM.root();
  // Only the all-pages call also writes the album's default on the root.
  t(9, [&] {
    if (!album) return;
    root.setAttr(QStringLiteral("BACKGROUND"), written);
    root.setAttr(QStringLiteral("PAPERCOLOR"), QString());
  });
  t(10, [&] {
    for (vb::XmlNode p : root.children(QStringLiteral("PAGE")))
      if (InScope(pages, int(vb::Val(p.attr(QStringLiteral("NR")))))) {
        p.setAttr(QStringLiteral("BACKGROUND"), written);
        p.setAttr(QStringLiteral("PAPERCOLOR"), QString());
      }
  });
  overview::PageModel& m = overview::Model();
  t(4, [&] {
    vb::PictureBox& tmpl = *m.frmPage.Template();
    // The template's size, rounded half-even to pixels; the picture is stretched to it, ignoring
    // aspect ratio, so it fills the template.
    const QSize size(int(vb::RoundHalfEven(tmpl.Width())), int(vb::RoundHalfEven(tmpl.Height())));
    QImage img = imaging::LoadPicture(file, size);
    if (!img.isNull()) img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m.picThumbBG = img;
    const album::ProductSpecs& pr = album::Product();
    // The mirrored thumbnail is rebuilt only in album mode when MirrorAlbumBackground asks for it;
    // otherwise picThumbBG_Flip keeps its earlier image.
    if (album && overview::MirrorAlbumBackground(album::Album().PageType, pr.SingleSided, 2, written))
      m.picThumbBG_Flip = img.mirrored(true, false);
    tmpl.Picture(img);
    tmpl.BackColor(RGB2VB(QStringLiteral("D6D3CE")));
  });
  for (int n = 1; n <= m.PageCount(); ++n)
    if (InScope(pages, n)) t(7, [&] { pageview::PaintBackground(n); });
  album::DOMChanged();
}

}  // namespace

QString CopyIntoAlbum(const QString& libraryFile, const QString& name) {
  QByteArray bytes;  // read once, compared with each copy already in the album folder
  // An unreadable library file yields "", which makes the callers change nothing.
  if (!vb::ReadFileBytes(libraryFile, bytes)) return {};
  // Below the folder the album holds: the copy reaches the disk before the next album file
  // that names it, and a name taken meanwhile is passed over.
  const vb::HeldFolder* folder = album::AlbumFolderToWrite();
  if (!folder) return {};
  // True when the folder's file has exactly the library file's bytes.
  const auto holds = [&](const QString& file) {
    QByteArray x;
    return folder->Read(file, x) && x == bytes;
  };
  // At most 8 rounds; only a result that is neither written nor failed starts another one.
  for (int tries = 0; tries < 8; ++tries) {
    QString target = name;
    // The library name is kept when the folder lacks it or already holds the same picture;
    // otherwise a free numbered name is sought.
    if (folder->Has(name) && !holds(name)) {
      for (int n = 1;; ++n) {
        // Candidates run "01.jpg", "02.jpg" and so on; n = 12 gives "012.jpg".
        const QString candidate = QStringLiteral("0%1.jpg").arg(n);
        if (folder->Has(candidate)) {
          // A candidate already holding the same bytes is reused; one holding other bytes is
          // passed over.
          if (holds(candidate)) return candidate;
          continue;
        }
        // Names that are library backgrounds of page 1 or 2 are skipped, so the copy's name never
        // matches a library file.
        if (!album::GetBGFile(1, candidate).isEmpty() || !album::GetBGFile(2, candidate).isEmpty()) continue;
        target = candidate;
        break;
      }
    }
    // A target that already holds the bytes is returned without writing.
    if (holds(target)) return target;
    const vb::NewFile written = vb::WriteNewFile(
        *folder, target, [&](const vb::FileWriter& write) { return write(bytes.constData(), bytes.size()); });
    if (written == vb::NewFile::kWritten) {
      album::SyncBeforeAlbumFile(target);
      return target;
    }
    // A failed write ends the search and the function returns "".
    if (written == vb::NewFile::kFailed) break;
  }
  return {};
}

void SetAllBackgrounds(const QString& name) {
  ApplyToPages(1, name, Pages::All, true);
}

void SetAllRectoBackgrounds(const QString& name) {
  // Odd pages take their file from library page 1, even pages from page 2; neither writes the
  // album's default.
  ApplyToPages(1, name, Pages::Odd, false);
}

void SetAllVersoBackgrounds(const QString& name) {
  ApplyToPages(2, name, Pages::Even, false);
}

void SetBackground(const QString& name, int page) {
  vb::Trap t("modGlobal:SetBackground");
  // The library is looked up with the page itself.
  const QString file = album::GetBGFile(page, name);
  if (file.isEmpty()) return;
  const QString written = NameToWrite(file, name);
  if (written.isEmpty()) return;
  t(8, [&] {
    // A page without a node gets no document change but is still repainted.
    if (vb::XmlNode n = album::PageNode(album::Album().oDOM.root(), page)) {
      n.setAttr(QStringLiteral("BACKGROUND"), written);
      n.setAttr(QStringLiteral("PAPERCOLOR"), QString());
    }
  });
  t(7, [&] { pageview::PaintBackground(page); });
  album::DOMChanged();
}

}  // namespace decor
