/*
 * Applies one style to the pages without content, stepping over all, the odd or the even pages,
 * then marks the album document as changed.
 */
#include "styles/standard_styles.h"

#include <QString>

#include "album/album_file.h"
#include "album/editor_gate.h"
#include "album/product_table.h"
#include "mainform/album_answers.h"
#include "platform/vb_error.h"
#include "styles/apply_style.h"
#include "styles/page_content.h"
#include "styles/style_library.h"

namespace styles {

namespace {

// Restyles the pages first, first + step, ... up to last that have no content.
void ApplyToUnchanged(const QString& proc, int n, int first, int step, int last) {
  // Nothing is done while the editor refuses the change.
  if (mainform::RefuseWhileEditorOpen()) return;
  vb::Trap t(proc);
  const vb::XmlNode style = StyleByNumber(n);
  // A number that names no style returns before any page is restyled or the document is marked
  // changed.
  if (style.isNull()) return;
  for (int p = first; p <= last; p += step)
    t(2, [&] {
      // Pages with user content keep it and are skipped.
      if (!PageChanged(p)) SetStyleOnPage(style, p, false);
    });
  t(4, [] { album::DOMChanged(); });
}

}  // namespace

void SetStandardStyle(int n) {
  const album::ProductSpecs& p = album::Product();
  // With a verso folder only odd pages are styled: PageCount 10 gives pages 1, 3, 5, 7 and 9.
  if (p.VersoFolder.isEmpty())
    ApplyToUnchanged("modGlobal:SetStandardStyle", n, 1, 1, p.PageCount);
  else
    ApplyToUnchanged("modGlobal:SetStandardStyle", n, 1, 2, p.PageCount - 1);
}

void SetStandardRStyle(int n) {
  ApplyToUnchanged("modGlobal:SetStandardRStyle", n, 1, 2, album::Product().PageCount - 1);
}

void SetStandardVStyle(int n) {
  ApplyToUnchanged("modGlobal:SetStandardVStyle", n, 2, 2, album::Product().PageCount);
}

}  // namespace styles
