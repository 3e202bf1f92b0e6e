#pragma once
// The products whose library folders and styles the generator makes: print size,
// page units, binding margin and per-page maxima of boxes, one row per style key.

#include <QString>
#include <vector>

namespace datagen {

struct Product {
  QString key;   // style key and library folder name
  int printWmm;  // printed size in mm, bleed included
  int printHmm;
  int unitsW;  // page size in page units
  int unitsH;
  int marginUnits;   // binding margin that a style's LEFT leaves out (0: none shifted)
  bool hasVersos;    // a Versos/<key> folder exists
  int maxPictures;   // PICTURE boxes a style may hold
  int maxTexts;      // TEXT boxes a style may hold
  QString bindEdge;  // "left" (albums), "bottom" (KAL fronts), "top" (KALP), "" (none)
  int bindUnits;     // width of the band the holes use, in page units
};

// Every key of the style library, in a fixed order.
const std::vector<Product>& Products();
const Product* FindProduct(const QString& key);

// Pixels of a side printed at 200 dpi.
int PixelsAt200(int mm);

}  // namespace datagen
