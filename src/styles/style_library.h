#pragma once
// The style library: the supplied Styles.xml and the user's Styles2.xml in the
// program folder, the styles document oStylesDOM with the open product's styles, and
// the loader GetStyles that merges newly supplied styles into the user's library.
//
// Style n (from 1) is the n-th STYLE child of oStylesDOM's root. oStylesDOM always
// holds exactly the entries of Styles2.xml that the product's filter keeps, in file
// order, so style n is also the n-th shown entry of the file (FindStyleEntry): the
// strip and every command that edits the file act on the same entry.

#include <QString>

#include <functional>

#include "platform/xml_doc.h"

namespace styles {

// What decides which entries a product shows.
struct ProductFilter {
  QString pageType;
  QString albumFormat;
  QString coverType;
};
// The open album's filter (album state).
ProductFilter CurrentFilter();

// True when the library entry belongs to the product and its filter keeps it:
// TYPE equals the style key; for KALP no STYLE with 37 or more PICTUREs and no
// FIXED_STYLE without a FIXED_PICTURE; for A4 no entry with a child whose LEFT is "-811".
bool KeepsEntry(const vb::XmlNode& entry, const ProductFilter& f);

// The n-th (from 1) STYLE of a library document that the product shows; null when none.
vb::XmlNode FindStyleEntry(const vb::XmlDoc& library, int n, const ProductFilter& f);

// True when b has the same boxes as a: same number of children, and child by child the
// same name and the same attributes (names and texts) in the same order.
bool CompareStyles(const vb::XmlNode& a, const vb::XmlNode& b);
// True when a and b have the same name and the same first four attributes of a.
bool CompareElements(const vb::XmlNode& a, const vb::XmlNode& b);

// Loading and saving of the library files (DOMLoad/DOMSave with their boxes).
struct LibraryIo {
  std::function<bool(vb::XmlDoc&, const QString&)> load;
  std::function<bool(const vb::XmlDoc&, const QString&)> save;
};
LibraryIo DefaultIo();

// The shared style state.
struct StyleState {
  vb::XmlDoc oStylesDOM;
  int StyleCount = 0;
};
StyleState& Styles();
// The area's run-time state as at start: no style library read, no style chosen in the
// strip.
void ResetStylesState();

// Where the user's library (Styles2.xml) and the supplied one (Styles.xml) are read and
// written.
struct LibraryFiles {
  QString userRead, userWrite, supplyRead, supplyWrite;
  // Both files read and written in one folder.
  static LibraryFiles InFolder(const QString& folder);
  // The program's: each read from the user's data folder when the user has a copy there,
  // else from the program folder; written to the user's data folder.
  static LibraryFiles Program();
};

// Loads the product's styles from the library files into state, merging the product's
// newly supplied entries of Styles.xml into Styles2.xml.
void LoadStyles(const LibraryFiles& files, const ProductFilter& f, StyleState& state, const LibraryIo& io);
void LoadStyles(const QString& folder, const ProductFilter& f, StyleState& state, const LibraryIo& io);

// GetStyles for the open album and the program's library files.
void GetStyles();

// The style element of style number n (from 1) in oStylesDOM; null when none.
vb::XmlNode StyleByNumber(int n);

}  // namespace styles
