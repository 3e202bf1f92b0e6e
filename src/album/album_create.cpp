/*
 * Makes a new album in two steps sharing the global album state. CreateAlbumFolder checks the name
 * and makes or finds the folder, handing it back as a held folder. CreateAlbum then decodes the
 * product, builds the document with NewAlbumDocument, lets the caller dress the pages, and adopts
 * that held folder. Only then does it save the album and put it in the caption. NewPageStyle gives
 * the caller the style index for each page when dressing them.
 */
#include "album/album_create.h"

#include <utility>

#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "platform/fs_util.h"
#include "platform/vb_error.h"

namespace album {

Answer CreateAlbumFolder(const QString& name, std::shared_ptr<vb::HeldFolder>* held) {
  vb::Trap trap(QStringLiteral("modGlobal:CreateAlbumFolder"));
  // Cleared first, so every failing return below leaves the caller holding no folder.
  if (held) held->reset();
  const NameCheck check = CheckAlbumName(name);
  // Each sign-specific result falls to default, where CheckSignChar supplies the sign the message
  // names.
  switch (check) {
    case NameCheck::Ok:
      break;
    case NameCheck::Empty:
      return Say(Said::NameEmpty);
    case NameCheck::Forbidden:
      return Say(Said::NameForbidden);
    default:
      return Say(Said::NameSign, {CheckSignChar(check)});
  }

  const QString albumsDir = Album().AlbumsDir;
  const QString folder = albumsDir + name;
  bool exists = false;
  trap(4, [&] { exists = vb::FolderExists(folder); });
  if (exists) {
    // An existing folder is accepted unless it already holds the album file of that name.
    if (vb::FileExists(AlbumPath(albumsDir, name))) return Say(Said::AlbumExists, {name});
    // The folder the user has, reached the way its name leads now (a link followed once).
    if (held) *held = std::make_shared<vb::HeldFolder>(folder, vb::HeldFolder::Link::kFollow);
    return {};
  }
  // One level only: the albums folder itself must exist.
  if (!vb::FolderExists(albumsDir)) return Say(Said::FolderNotMade, {folder});
  std::shared_ptr<vb::HeldFolder> made = vb::HeldFolder::Make(folder);
  // Make reports failure through IsOpen, so the folder is checked before it is handed over.
  if (!made->IsOpen()) return Say(Said::FolderNotMade, {folder});
  if (held) *held = std::move(made);
  return {};
}

vb::XmlDoc NewAlbumDocument(const QString& lastMap) {
  const AlbumState& st = Album();
  const ProductSpecs& p = Product();
  // KALP gets a background image and no paper colour. Every other type gets the reverse, plus
  // COVER when the page type is an album code.
  const bool kalp = st.PageType == QLatin1String("KALP");
  vb::XmlDoc doc;
  vb::XmlNode root = doc.createRoot(QStringLiteral("ALBUM"));
  root.setAttr(QStringLiteral("BACKGROUND"), kalp ? QStringLiteral("White.jpg") : QString());
  root.setAttr(QStringLiteral("PAPERCOLOR"), kalp ? QString() : QStringLiteral("FFFFFF"));
  root.setAttr(QStringLiteral("BORDERCOLOR"), QString());
  root.setAttr(QStringLiteral("BORDERWIDTH"), QString());
  root.setAttr(QStringLiteral("PAGETYPE"), st.PageType);
  root.setAttr(QStringLiteral("ORDER"), QString());
  root.setAttr(QStringLiteral("VERSION"), kProgramVersion);
  root.setAttr(QStringLiteral("PICCOUNT"), QString());
  root.setAttr(QStringLiteral("LASTMAP"), lastMap);
  root.setAttr(QStringLiteral("LANG"), LanguageCodeText());
  root.setAttr(QStringLiteral("PARTNER"), PartnerCodeText());
  if (kalp) {
    root.setAttr(QStringLiteral("MONTH"), st.StartMonth);
    root.setAttr(QStringLiteral("YEAR"), st.StartYear);
  } else if (IsAlbumCode(st.PageType, p.AlbumFormat)) {
    root.setAttr(QStringLiteral("COVER"), st.CoverType);
  }
  // Pages are numbered from 1 to PageCount; a count of 0 leaves the root without PAGE children.
  for (int nr = 1; nr <= p.PageCount; ++nr) {
    const PageLook look = NewPageLook(st.PageType, p, nr);
    vb::XmlNode page = root.appendChild(QStringLiteral("PAGE"));
    page.setAttr(QStringLiteral("NR"), QString::number(nr));
    page.setAttr(QStringLiteral("BACKGROUND"), look.background);
    page.setAttr(QStringLiteral("PAPERCOLOR"), look.paperColor);
  }
  return doc;
}

int NewPageStyle(int page, int styles, bool versos) {
  // Fewer than one style gives no style, and so does an even (back) page of a product with versos.
  if (styles < 1 || (versos && page % 2 == 0)) return -1;
  // With versos and three styles, pages 1, 3 and 5 take styles 0, 1 and 2, and page 7 wraps to 0.
  // Without versos, page 4 of three styles takes 0.
  return versos ? ((page - 1) / 2) % styles : (page - 1) % styles;
}

CreateOutcome CreateAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder,
                          const QString& lastMap, const std::function<void()>& dressPages) {
  // An empty name returns the default outcome: created and saved false, the state untouched.
  if (name.isEmpty()) return {};
  vb::Trap trap(QStringLiteral("modGlobal:CreateAlbum"));
  AlbumState& st = Album();
  // The product is decoded before the document is built, since NewAlbumDocument reads Album() and
  // Product().
  trap(1, [&] { SetAlbumSpecs(); });
  trap(3, [&] {
    st.oDOM = NewAlbumDocument(lastMap);
    st.OrderNumber.clear();
  });
  trap(5, [&] {
    if (dressPages) dressPages();
  });
  st.AlbumName = name;
  st.AlbumHome = st.AlbumsDir;
  // The folder the name step made or found, held since; the copies waiting in the one
  // before go with it.
  st.Folder = AlbumFolderOwner(std::move(folder));
  const QString path = AlbumPath();
  // From here the album counts as created even if the save fails; saved and answer tell the caller
  // whether the file was written.
  CreateOutcome made{true, false, {}};
  trap(8, [&] {
    made.answer = SaveAlbum(path);
    made.saved = made.answer.ok();
  });
  trap(9, [&] { UpdateCaption(path); });
  // A new album that could not be written must not look saved.
  if (!made.saved) DOMChanged();
  CountPages();
  return made;
}

void NoteProductMade() {
  // Runs under the CreateAlbum procedure name with step 13, so its errors are reported as that
  // procedure's.
  vb::Trap trap(QStringLiteral("modGlobal:CreateAlbum"));
  trap(13, [&] {
    const QString& type = Album().PageType;
    if (type == QLatin1String("SAMPLE"))
      SaveSettingsValue(QStringLiteral("VB"), QStringLiteral("1"));
    else if (type == QLatin1String("KALP"))
      SaveSettingsValue(QStringLiteral("KAL"), QStringLiteral("1"));
  });
}

}  // namespace album
