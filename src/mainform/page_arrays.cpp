/*
 * Keeps a registry of page control arrays by name, each one given as three callbacks, and unloads
 * them on request. RegisterPageArray replaces any entry with the same name. FindPageArray hands
 * out pointers into the map, which stay valid until that entry is replaced or ClearPageArrays
 * runs. PageArrayOrder fixes the sequence that UnloadPages walks.
 */
#include "mainform/page_arrays.h"

#include <map>

namespace mainform {

namespace {
std::map<QString, PageArrayRef>& Registry() {
  // A function-local static, built on first use.
  static std::map<QString, PageArrayRef> r;
  return r;
}
}  // namespace

const std::vector<QString>& PageArrayOrder() {
  static const std::vector<QString> order = {"shpHole",
                                             "frmHoles",
                                             "optPage",
                                             "txtPage",
                                             "linTxtPageLeftBorder",
                                             "linTxtPageTopBorder",
                                             "linTxtPageRightBorder",
                                             "linTxtPageBottomBorder",
                                             "frmTxtPage",
                                             "ftxtPage",
                                             "picPage",
                                             "shpPicPage",
                                             "frmPicPage",
                                             "picPageRot",
                                             "linPicPageLeftBorder",
                                             "linPicPageTopBorder",
                                             "linPicPageRightBorder",
                                             "linPicPageBottomBorder",
                                             "frmPicPageRot",
                                             "fpicPage",
                                             "frmPage"};
  return order;
}

void RegisterPageArray(PageArrayRef ref) {
  // The name is the key, so registering the same name again overwrites the earlier callbacks.
  Registry()[ref.name] = std::move(ref);
}
void ClearPageArrays() {
  Registry().clear();
}

const PageArrayRef* FindPageArray(const QString& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

QStringList UnloadArrays(const std::vector<const PageArrayRef*>& arrays,
                         const std::function<void(const QString&, int)>& failed) {
  QStringList left;
  for (const PageArrayRef* a : arrays) {
    if (!a) continue;
    // UBound is read once, so elements loaded above it during the loop are not visited. Each index
    // from top down to 1 is tried once; index 0, the template, never is.
    const int top = a->UBound();
    for (int i = top; i >= 1; --i) {
      if (!a->IsLoaded(i)) continue;
      try {
        a->Unload(i);
      } catch (...) {
        // Any exception is caught and passed on with the array's name and index, and the loop
        // continues with the next index.
        if (failed) failed(a->name, i);
      }
    }
    // A second pass from the current UBound lists the array's name once if any element above 0 is
    // still loaded, for example when Unload left picPage(2) in place.
    for (int i = a->UBound(); i >= 1; --i)
      if (a->IsLoaded(i)) {
        left << a->name;
        break;
      }
  }
  return left;
}

}  // namespace mainform
