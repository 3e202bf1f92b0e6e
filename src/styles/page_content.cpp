/*
 * Decides whether a page holds user content: a picture or fixed picture with a FILE, or a text
 * with non-empty content. PageChanged finds the page by position and counts any failure to read it
 * as changed.
 */
#include "styles/page_content.h"

#include "album/album_state.h"
#include "platform/vb_error.h"

namespace styles {

bool PageHasContent(const vb::XmlNode& page) {
  for (const vb::XmlNode& e : page.children()) {
    const QString name = e.name();
    if ((name == "PICTURE" || name == "FIXED_PICTURE") && !e.attr("FILE").isEmpty()) return true;
    if (name == "TEXT" && !e.text().isEmpty()) return true;
  }
  return false;
}

bool PageChanged(const vb::XmlDoc& doc, int iPage) {
  vb::Trap t("frmBrenvix:PageChanged");
  bool changed = true;  // stays so when the page cannot be read
  // A missing page raises inside the step, before changed is assigned, so it stays true.
  t(1, [&] {
    vb::XmlNode page = doc.root().child(iPage - 1);
    if (page.isNull()) vb::Raise(vb::ErrObjectNotSet);
    changed = PageHasContent(page);
  });
  return changed;
}

bool PageChanged(int iPage) {
  return PageChanged(album::Album().oDOM, iPage);
}

}  // namespace styles
