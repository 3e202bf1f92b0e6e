#include "album/album_hooks.h"

#include "album/album_state.h"
#include "album/product_table.h"

namespace album {

namespace {

int PageElements() {
  const vb::XmlNode root = Album().oDOM.root();
  return root ? int(root.children(QStringLiteral("PAGE")).size()) : 0;
}

AlbumHooks StandIns() {
  AlbumHooks h;
  // Without the overview the page slots are the document's pages.
  h.PageSlotCount = [] { return PageElements(); };
  h.CreatePageThumbs = [] {
    Product().PageCount = PageElements();
    return true;
  };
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
