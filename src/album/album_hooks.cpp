#include "album/album_hooks.h"

#include "album/album_state.h"
#include "album/product_table.h"

namespace album {

namespace {

int PageElements() {
  const vb::XmlNode root = Album().oDOM.root();
  return root ? int(root.children(QStringLiteral("PAGE")).size()) : 0;
}

// Per-page maxima of boxes by product, until the style thumbnails set them.
int StandInPicSlots() {
  const QString& f = Product().AlbumFormat;
  const QString& t = Album().PageType;
  if (f.startsWith(QLatin1String("POSTER"))) return 64;
  if (t == QLatin1String("KALP")) return 45;
  if (f == QLatin1String("LUX")) return 24;
  if (f == QLatin1String("A4") || f == QLatin1String("A4P")) return 16;
  return 8;
}

AlbumHooks StandIns() {
  AlbumHooks h;
  // Without the overview the page slots are the document's pages.
  h.PageSlotCount = [] { return PageElements(); };
  h.CreatePageThumbs = [] {
    Product().PageCount = PageElements();
    return true;
  };
  h.PicSlots = [] { return StandInPicSlots(); };
  h.TxtSlots = [] { return Album().PageType.contains(QLatin1String("KAL")) ? 93 : StandInPicSlots(); };
  // No style library yet: no styles, new pages stay without boxes.
  h.StyleCount = [] { return 0; };
  // Everything else is window work with no document side: left empty.
  return h;
}

}  // namespace

AlbumHooks& Hooks() {
  static AlbumHooks hooks = StandIns();
  return hooks;
}

bool BuildPageThumbs() {
  return !Hooks().CreatePageThumbs || Hooks().CreatePageThumbs();
}

void ResetHooks() {
  Hooks() = StandIns();
}

}  // namespace album
