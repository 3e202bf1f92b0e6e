#pragma once
// Structural checks of an album document before its overview is built: the page
// model relies on every page p standing at position p with NR = p and holding no
// more elements of a kind than its slot block takes.

#include <QString>

#include <vector>

#include "album/album_rules.h"

namespace overview {

struct PageCounts {
  QString nr;  // NR as written
  int pictures = 0, texts = 0, fixedPictures = 0, fixedTexts = 0;
};

struct AlbumShape {
  QString rootName;
  std::vector<PageCounts> pages;  // the root's PAGE children in document order
};

// No fault when the document fits the page model, else why it is refused.
// picSlots, txtSlots: the product's per-page maxima.
album::AlbumRefusal CheckAlbumShape(const AlbumShape& shape, int picSlots, int txtSlots);

}  // namespace overview
