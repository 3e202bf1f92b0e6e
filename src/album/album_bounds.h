#pragma once
// The bounds of what an album file may hold: how many bytes the file has, and how far the
// boxes of its pages reach. Opening refuses a file beyond them; nothing the program
// stores goes beyond them.

#include <QtGlobal>

#include "album/page_plan.h"

namespace album {

// The most bytes an album file may hold. The largest album the products allow has 100
// pages (a LUX album of 50 leaves, the CM booklets), and no page holds more than the
// poster's pictures, the calendars' texts and the calendar grid's fixed boxes; a box's
// element with its attributes, a full source path and its text stays far below 2 KB.
// That bound lies many times above any album the program writes, and is the same for
// listing and opening a file.
inline constexpr int kMostAlbumPages = 100;
inline constexpr qint64 kMostBoxBytes = 2048;
inline constexpr qint64 kAlbumFileBound =
    kMostAlbumPages * qint64(kMostPictureSlots + kMostTextSlots + kFixedPictureSlots + kFixedTextSlots) *
    kMostBoxBytes;

// How far the boxes of a page may reach: a position or size (LEFT, TOP, WIDTH, HEIGHT,
// WIDTH2, HEIGHT2) beyond this many times the page's larger side comes from a damaged
// file (the views would make surfaces of that size).
inline constexpr int kMaxBoxReachInPages = 4;
// Whether a box's position or size `v` (page units) stays within that reach of a page of
// pageWidthUnits x pageHeightUnits. A page without a size bounds nothing; a value that
// is no number never fits.
bool BoxMeasureFits(double v, int pageWidthUnits, int pageHeightUnits);
// Whether a box of w x h page units turned by `degrees` stays within that reach: the turned
// box's bounding box, never smaller than the box itself, as a turn stores it (a unit more
// for its rounding).
bool TurnedBoxFits(double w, double h, int degrees, int pageWidthUnits, int pageHeightUnits);

}  // namespace album
