/*
 * Carries out the style library commands on the DOM of Styles2.xml. Each command builds its edit
 * as a lambda and hands it to ChangeLibrary, which loads the library, runs the lambda, saves the
 * result and then rebuilds the main strip. A lambda that returns false stops the command before
 * the save. The reorder, margin, mirror and insert helpers change only the nodes and numbers they
 * are given. Style numbers are resolved through FindStyleEntry with the current product filter.
 */
#include "styles/user_styles.h"

#include <algorithm>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "mainform/album_answers.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/style_library.h"
#include "styles/style_rules.h"
#include "styles/style_strip.h"

namespace styles {

namespace {

bool IsBox(const vb::XmlNode& e) {
  const QString n = e.name();
  return n == QLatin1String("PICTURE") || n == QLatin1String("TEXT");
}

// The text is trimmed and read with QString::toInt, which gives 0 for an empty or non-numeric
// text, so a missing LEFT or WIDTH counts as 0.
int IntAttr(const vb::XmlNode& e, const char* name) {
  return e.attr(QString::fromLatin1(name)).trimmed().toInt();
}

// Loads Styles2.xml, lets `change` edit it (false: nothing to save), saves it and
// rebuilds the main window's strip after a successful save.
template <class F>
void ChangeLibrary(F change) {
  // Reading and writing use the separate userRead and userWrite paths. A failed load, a refused
  // change or a failed save returns before the strip is touched.
  const LibraryFiles files = LibraryFiles::Program();
  vb::XmlDoc library;
  if (!mainform::DOMLoad(library, files.userRead)) return;
  if (!change(library)) return;
  if (!mainform::DOMSave(library, files.userWrite)) return;
  if (!MainStripExists()) return;
  CreateStyleThumbs(MainStrip());
  ArrangeStyles(MainStrip());
}

}  // namespace

std::vector<int> ReorderedStyles(int count, int from, int to) {
  std::vector<int> order;
  for (int i = 1; i <= count; ++i) order.push_back(i);
  // Positions out of range, or equal, give back the unchanged order 1..count. Example: count 5,
  // from 2, to 4: erasing leaves 1,3,4,5, and inserting 2 at index 3 gives 1,3,4,2,5.
  if (from < 1 || to < 1 || from > count || to > count || from == to) return order;
  order.erase(order.begin() + (from - 1));
  order.insert(order.begin() + (to - 1), from);
  return order;
}

bool MoveStyleEntry(vb::XmlDoc& library, int from, int to, const ProductFilter& f) {
  if (from == to) return false;
  vb::XmlNode moving = FindStyleEntry(library, from, f);
  vb::XmlNode target = FindStyleEntry(library, to, f);
  if (!moving || !target) return false;
  vb::XmlNode root = library.root();
  // Moving down, the entry goes after the target. Moving up, it goes before the target. next is
  // taken before the move, so child(next) is the node that followed the target. When the target is
  // the root's last child, the entry is appended.
  if (from < to) {
    const int next = target.indexInParent() + 1;
    if (next < root.childCount())
      root.insertMoveBefore(moving, root.child(next));
    else
      root.appendMove(moving);
  } else {
    root.insertMoveBefore(moving, target);
  }
  return true;
}

int MirrorMargin(const QString& albumFormat, const QString& pageType, int bindMarginUnits) {
  return BindingFormat(albumFormat, pageType) ? bindMarginUnits : 0;
}

int SavingMargin(const QString& albumFormat, const QString& pageType, int page, bool singleSided,
                 int bindMarginUnits) {
  // Example: page 4 of a double-sided album gives 0. Page 3, or any page of a single-sided album,
  // gives the binding margin of a binding format.
  if (page % 2 == 0 && !singleSided) return 0;
  return MirrorMargin(albumFormat, pageType, bindMarginUnits);
}

void MirrorStyleHor(vb::XmlNode style, int pageWidthUnits, int mirrorMargin) {
  for (vb::XmlNode e : style.children()) {
    if (!IsBox(e)) continue;
    e.setAttr(QStringLiteral("LEFT"),
              pageWidthUnits - IntAttr(e, "LEFT") - IntAttr(e, "WIDTH") - mirrorMargin);
    const QString rot = e.attr(QStringLiteral("ROTATION")).trimmed();
    if (rot.isEmpty()) continue;
    const int r = rot.toInt();
    if (e.name() == QLatin1String("PICTURE")) {
      // For a picture, a nonzero angle between -359 and 359 is negated into 1..359. Example: 30
      // becomes 330, and -30 becomes 30. A text box only changes its quarter turns 90 and 270 to
      // their negatives.
      if (r != 0) e.setAttr(QStringLiteral("ROTATION"), -r < 0 ? 360 - r : -r);
    } else if (r == 90 || r == -90 || r == 270 || r == -270) {
      e.setAttr(QStringLiteral("ROTATION"), -r);
    }
  }
}

void MirrorStyleVer(vb::XmlNode style, int pageHeightUnits) {
  for (vb::XmlNode e : style.children()) {
    if (!IsBox(e)) continue;
    e.setAttr(QStringLiteral("TOP"), pageHeightUnits - IntAttr(e, "TOP") - IntAttr(e, "HEIGHT"));
    const QString rot = e.attr(QStringLiteral("ROTATION")).trimmed();
    if (rot.isEmpty()) continue;
    const int r = rot.toInt();
    if (e.name() == QLatin1String("PICTURE")) {
      if (r != 0) e.setAttr(QStringLiteral("ROTATION"), -r < 0 ? 360 - r : -r);
    } else if (r == 180 || r == -180) {
      e.setAttr(QStringLiteral("ROTATION"), QStringLiteral("0"));
    }
  }
}

vb::XmlNode InsertStyleFromPage(vb::XmlDoc& library, const vb::XmlNode& page, const QString& styleKey,
                                int savingMargin) {
  vb::XmlNode root = library.root();
  if (!root) root = library.createRoot(QStringLiteral("STYLES"));
  vb::XmlNode style = root.childCount() > 0 ? root.insertChildBefore(QStringLiteral("STYLE"), root.child(0))
                                            : root.appendChild(QStringLiteral("STYLE"));
  style.setAttr(QStringLiteral("TYPE"), styleKey);
  // Removing these attributes takes the content out of each copied box; its other attributes, such
  // as place and size, stay.
  static const char* const kPictureDrops[] = {"FILE", "SOURCE", "DPI", "JPG", "BORDERCOLOR", "BORDERWIDTH"};
  static const char* const kTextDrops[] = {"SIZE", "FONT", "COLOR", "EMPH", "HALIGN", "UNDERLINE"};
  for (const vb::XmlNode& e : page.children()) {
    if (!IsBox(e)) continue;
    vb::XmlNode copy = style.appendCopy(e, false);
    copy.setAttr(QStringLiteral("LEFT"), IntAttr(e, "LEFT") - savingMargin);
    const bool picture = e.name() == QLatin1String("PICTURE");
    for (const char* a : picture ? kPictureDrops : kTextDrops) copy.removeAttr(QString::fromLatin1(a));
  }
  return style;
}

void StyleDragDrop(int from, int to) {
  if (from == to) return;
  const ProductFilter f = CurrentFilter();
  ChangeLibrary([&](vb::XmlDoc& library) { return MoveStyleEntry(library, from, to, f); });
}

void SaveStyle() {
  album::AlbumState& a = album::Album();
  // CurPage is 1-based. A page missing from the album DOM ends the command with nothing saved.
  const vb::XmlNode page = a.oDOM.root().child(a.CurPage - 1);
  if (!page) return;
  if (!a.AlbumSaved) mainform::SaveAlbum(album::AlbumPath());
  const album::ProductSpecs& p = album::Product();
  const ProductFilter f = CurrentFilter();
  const int margin = SavingMargin(p.AlbumFormat, a.PageType, a.CurPage, p.SingleSided, p.BindMarginUnits);
  ChangeLibrary([&](vb::XmlDoc& library) {
    InsertStyleFromPage(library, page, StyleKey(f.pageType, f.albumFormat, f.coverType), margin);
    return true;
  });
}

void DeleteStyle(int style) {
  if (vb::MsgBox(album::IniText(QStringLiteral("frmBrenvix"), QStringLiteral("DelStyle")), vb::vbYesNo,
                 album::AppNameText()) != vb::vbYes)
    return;
  const ProductFilter f = CurrentFilter();
  ChangeLibrary([&](vb::XmlDoc& library) {
    // A style that is not found is no error: the library is still saved and the strip rebuilt.
    if (vb::XmlNode e = FindStyleEntry(library, style, f)) library.root().removeChild(e);
    return true;
  });
}

void MirrorStyle(int style, bool leftRight) {
  const album::ProductSpecs& p = album::Product();
  const ProductFilter f = CurrentFilter();
  ChangeLibrary([&](vb::XmlDoc& library) {
    vb::XmlNode e = FindStyleEntry(library, style, f);
    if (!e) return false;
    if (leftRight)
      MirrorStyleHor(e, p.PageWidthUnits, MirrorMargin(p.AlbumFormat, f.pageType, p.BindMarginUnits));
    else
      MirrorStyleVer(e, p.PageHeightUnits);
    return true;
  });
}

}  // namespace styles
