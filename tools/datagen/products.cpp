/*
 * Holds the fixed table of products the generator works from, looked up by style key, and the
 * conversion from millimetres to pixels at 200 dpi. Products() builds the table once in a
 * function-local static and returns a reference to it, so pointers that FindProduct hands out stay
 * valid for the rest of the run.
 */
#include "products.h"

#include <cmath>

namespace datagen {

const std::vector<Product>& Products() {
  // Maxima: posters 64, LUX 24, A4 and A4P 16, KALP 36 pictures (a 37th drops the style)
  // and 93 texts, KAL 8 and 93, everything else 8.
  static const std::vector<Product> table = {
      {"A4", 301, 214, 7886, 5620, 577, false, 16, 16, "left", 577},
      {"A4P", 214, 301, 5620, 7886, 262, false, 16, 16, "left", 262},
      {"A5", 214, 152, 7886, 5620, 811, false, 8, 8, "left", 811},
      {"A5H", 214, 152, 7886, 5620, 368, false, 8, 8, "left", 368},
      {"LUX", 304, 304, 11204, 11204, 369, false, 24, 24, "left", 369},
      {"KAL", 214, 152, 7886, 5620, 0, true, 8, 93, "bottom", 295},
      {"KALP", 214, 301, 5620, 7886, 0, false, 36, 93, "top", 262},
      {"CRD1", 214, 104, 7886, 3832, 0, true, 8, 8, "", 0},
      {"CRD2", 124, 124, 4570, 4570, 0, true, 8, 8, "", 0},
      {"CRD3", 94, 184, 3464, 6781, 0, true, 8, 8, "", 0},
      {"K1", 214, 104, 7886, 3832, 0, true, 8, 8, "", 0},
      {"K2", 191, 129, 7039, 4754, 0, true, 8, 8, "", 0},
      {"CM1", 94, 184, 3464, 6781, 0, true, 8, 8, "", 0},
      {"CM2", 124, 124, 4570, 4570, 0, true, 8, 8, "", 0},
      {"POSTER", 424, 301, 7886, 5620, 0, false, 64, 64, "", 0},
      {"POSTERP", 301, 424, 5620, 7886, 0, false, 64, 64, "", 0},
  };
  return table;
}

// Walks the table in its fixed order and returns the first row whose key matches exactly, or null
// for an unknown key.
const Product* FindProduct(const QString& key) {
  for (const Product& p : Products())
    if (p.key == key) return &p;
  return nullptr;
}

int PixelsAt200(int mm) {
  // Millimetres to inches, times 200, rounded to the nearest pixel: 301 mm gives 301 / 25.4 * 200
  // = 2370.08, so 2370.
  return static_cast<int>(std::lround(mm / 25.4 * 200.0));
}

}  // namespace datagen
