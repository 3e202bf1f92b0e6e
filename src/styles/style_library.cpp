/*
 * Loads the style library for the current product and merges the supplied library into the user's.
 * KeepsEntry filters entries by their TYPE key and by product rules, and FindStyleEntry and
 * StyleByNumber number the kept STYLE entries from 1. LoadStyles reads the user file, keeps the
 * matching entries, saves supplied styles that CompareStyles finds unknown into the user file
 * before showing them, then removes that key's entries from the supplied file. The result goes to
 * the shared StyleState.
 */
#include "styles/style_library.h"

#include <QFileInfo>

#include <vector>

#include "album/album_doc.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "mainform/album_answers.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"
#include "styles/style_rules.h"
#include "styles/style_strip_events.h"

namespace styles {

ProductFilter CurrentFilter() {
  return {album::Album().PageType, album::Product().AlbumFormat, album::Album().CoverType};
}

bool KeepsEntry(const vb::XmlNode& entry, const ProductFilter& f) {
  if (!entry.isElement()) return false;
  const std::optional<QString> type = entry.getAttr("TYPE");
  // Entries without a TYPE, or with another product's key, are dropped.
  if (!type || *type != StyleKey(f.pageType, f.albumFormat, f.coverType)) return false;
  if (f.pageType == "KALP") {
    // On KALP, STYLE entries with 37 or more PICTURE boxes and FIXED_STYLE entries without a
    // FIXED_PICTURE are left out.
    if (entry.name() == "STYLE" && entry.children("PICTURE").size() >= 37) return false;
    if (entry.name() == "FIXED_STYLE" && entry.children("FIXED_PICTURE").empty()) return false;
  } else if (!f.pageType.contains("KAL") && !f.pageType.contains("POSTER") && f.albumFormat == "A4") {
    for (const vb::XmlNode& c : entry.children())
      if (c.getAttr("LEFT") == QString("-811")) return false;
  }
  return true;
}

vb::XmlNode FindStyleEntry(const vb::XmlDoc& library, int n, const ProductFilter& f) {
  if (n < 1) return {};
  int count = 0;
  for (const vb::XmlNode& e : library.root().children())
    if (e.name() == "STYLE" && KeepsEntry(e, f) && ++count == n) return e;
  return {};
}

bool CompareStyles(const vb::XmlNode& a, const vb::XmlNode& b) {
  vb::Trap t("modGlobal:CompareStyles");
  bool same = false;
  t(1, [&] {
    // Two styles match when their children agree in order, name, attribute names in order and
    // attribute values; element text is not compared.
    const std::vector<vb::XmlNode> ca = a.children(), cb = b.children();
    if (ca.size() != cb.size()) return;
    for (size_t i = 0; i < ca.size(); ++i) {
      if (ca[i].name() != cb[i].name()) return;
      const QStringList na = ca[i].attrNames(), nb = cb[i].attrNames();
      if (na.size() != nb.size()) return;
      for (int j = 0; j < na.size(); ++j)
        if (na[j] != nb[j] || ca[i].attr(na[j]) != cb[i].attr(nb[j])) return;
    }
    same = true;
  });
  return same;
}

bool CompareElements(const vb::XmlNode& a, const vb::XmlNode& b) {
  vb::Trap t("modGlobal:CompareElements");
  bool same = false;
  t(1, [&] {
    if (a.name() != b.name()) return;
    const QStringList na = a.attrNames(), nb = b.attrNames();
    // Only a's first four attributes are compared, in order; attributes of b beyond those compared
    // are not looked at.
    for (int j = 0; j < na.size() && j < 4; ++j)
      if (j >= nb.size() || na[j] != nb[j] || a.attr(na[j]) != b.attr(nb[j])) return;
    same = true;
  });
  return same;
}

LibraryIo DefaultIo() {
  return {[](vb::XmlDoc& d, const QString& p) { return mainform::DOMLoad(d, p); },
          [](const vb::XmlDoc& d, const QString& p) { return mainform::DOMSave(d, p); }};
}

StyleState& Styles() {
  static StyleState s;
  return s;
}

void ResetStylesState() {
  Styles() = StyleState();
  CurStyle() = 0;
}

namespace {

// Removes every element child of the root that `drop` selects.
template <class F>
int RemoveEntries(const vb::XmlDoc& doc, F drop) {
  int removed = 0;
  vb::XmlNode root = doc.root();
  for (const vb::XmlNode& e : root.children())
    if (drop(e) && root.removeChild(e)) ++removed;
  return removed;
}

}  // namespace

LibraryFiles LibraryFiles::InFolder(const QString& folder) {
  // A separator is added only when the folder does not already end in a slash.
  const QString sep = folder.endsWith('/') ? "" : "/";
  const QString user = folder + sep + "Styles2.xml";
  const QString supply = folder + sep + "Styles.xml";
  return {user, user, supply, supply};
}

LibraryFiles LibraryFiles::Program() {
  const QString user = QStringLiteral("Styles2.xml");
  const QString supply = QStringLiteral("Styles.xml");
  // The user's copy of the supplied library is what the merges left of it; an installed
  // library newer than that copy brings its styles afresh, as a new installation would.
  const QString leftOver = vb::UserDataFile(supply);
  const QString installed = vb::ProgramFile(supply);
  const QFileInfo l(leftOver), i(installed);
  // When neither file exists, the installed path is read.
  const bool useLeftOver = l.exists() && (!i.exists() || l.lastModified() >= i.lastModified());
  return {vb::DataFile(user), vb::UserDataFile(user), useLeftOver ? leftOver : installed, leftOver};
}

void LoadStyles(const QString& folder, const ProductFilter& f, StyleState& state, const LibraryIo& io) {
  LoadStyles(LibraryFiles::InFolder(folder), f, state, io);
}

void LoadStyles(const LibraryFiles& files, const ProductFilter& f, StyleState& state, const LibraryIo& io) {
  vb::Trap t("modGlobal:GetStyles");
  const QString key = StyleKey(f.pageType, f.albumFormat, f.coverType);

  vb::XmlDoc work;
  bool loaded = false;
  t(1, [&] { loaded = io.load(work, files.userRead); });
  if (!loaded) {
    state.oStylesDOM.clear();  // no styles; StyleCount keeps its value
    return;
  }
  // userFile keeps the entries of every product, so saving it after the merge writes them all
  // back.
  vb::XmlDoc userFile = work;  // the file as read, for the merge below
  t(2, [&] { RemoveEntries(work, [&](const vb::XmlNode& e) { return !KeepsEntry(e, f); }); });

  vb::XmlDoc supply;
  bool supplied = false;
  t(3, [&] { supplied = io.load(supply, files.supplyRead); });
  if (supplied) {
    vb::XmlDoc supplyFile = supply;
    // The supplied entries pass the same filter as the user's, so that what is merged
    // is exactly what the strip shows.
    t(4, [&] { RemoveEntries(supply, [&](const vb::XmlNode& e) { return !KeepsEntry(e, f); }); });

    std::vector<vb::XmlNode> additions;
    t(6, [&] {
      // existing is taken before any addition, so each supplied entry is only compared with the
      // user's filtered entries and not with other supplied ones.
      const std::vector<vb::XmlNode> existing = work.root().children();
      for (const vb::XmlNode& e : supply.root().children()) {
        bool known = false;
        for (const vb::XmlNode& c : existing)
          if (CompareStyles(e, c)) {
            known = true;
            break;
          }
        if (!known) additions.push_back(e);
      }
    });

    // The user's library is written first; the supplied entries are shown and leave
    // Styles.xml only once they are safely in Styles2.xml.
    bool merged = additions.empty();
    if (!additions.empty()) {
      t(8, [&] {
        for (const vb::XmlNode& e : additions) userFile.root().appendCopy(e);
        // merged is false when the save fails; the additions are then neither shown nor removed
        // from the supplied file.
        merged = io.save(userFile, files.userWrite);
      });
      if (merged)
        t(7, [&] {
          for (const vb::XmlNode& e : additions) work.root().appendCopy(e);
        });
    }
    if (merged)
      t(9, [&] {
        // supplyFile is the unfiltered copy, so every entry with this key goes, including ones
        // KeepsEntry dropped; the file is saved only when at least one was removed.
        if (RemoveEntries(supplyFile, [&](const vb::XmlNode& e) { return e.attr("TYPE") == key; }) > 0)
          io.save(supplyFile, files.supplyWrite);
      });
  }

  state.oStylesDOM = std::move(work);
  // Only STYLE children are counted; FIXED_STYLE entries stay in the document without adding to
  // StyleCount.
  t(10, [&] { state.StyleCount = int(state.oStylesDOM.root().children("STYLE").size()); });
}

void GetStyles() {
  // Reads the program's library files for the open album's product into the shared state.
  LoadStyles(LibraryFiles::Program(), CurrentFilter(), Styles(), DefaultIo());
}

vb::XmlNode StyleByNumber(int n) {
  if (n < 1) return {};
  const std::vector<vb::XmlNode> all = Styles().oStylesDOM.root().children("STYLE");
  // A number past the last STYLE entry gives a null node, as one below 1 does.
  return n <= int(all.size()) ? all[n - 1] : vb::XmlNode();
}

}  // namespace styles
