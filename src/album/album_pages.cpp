/*
 * Grows and shrinks the album document at its end and decides which pages count as empty. AddPages
 * and DeletePages edit the PAGE elements under the root, then rewrite the leaves in PAGETYPE, mark
 * the document changed, recount PageCount from the document and resize the plan's PicFiles to it,
 * each step under its own numbered trap. CheckEmptyLeafs builds on CheckEmptyPage and
 * CheckEmptyLast and calls DeletePages for each empty block it drops.
 */
#include "album/album_pages.h"

#include <pugixml.hpp>

#include <cstring>

#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

// Rewrites the leaves count of PAGETYPE and PageType.
void ChangeLeavesOfAlbum(int pages, int sign) {
  vb::XmlNode root = Album().oDOM.root();
  // Double-sided pages go two to a leaf: adding 20 pages to "20A4" moves it by 10 leaves to
  // "30A4".
  const int leaves = Product().SingleSided ? pages : pages / 2;
  const QString code = ChangeLeaves(root.attr(QStringLiteral("PAGETYPE")), sign * leaves);
  root.setAttr(QStringLiteral("PAGETYPE"), code);
  Album().PageType = code;
}

bool IsEmptyPageOrNull(const vb::XmlNode& page) {
  // A null node is not empty, so CheckEmptyLast stops at a position that holds no element.
  return page && CheckEmptyPage(page);
}

}  // namespace

vb::XmlNode PageNode(const vb::XmlNode& root, int page, const char* name) {
  const QByteArray wanted = QByteArray::number(page);
  for (pugi::xml_node n = root.raw().first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || (name && std::strcmp(n.name(), name) != 0)) continue;
    const char* nr = n.attribute("NR").value();
    if (wanted == nr) return vb::XmlNode(n);
    // A plain number other than the page's is another page; anything else is read as
    // Val reads it.
    const size_t digits = std::strspn(nr, "0123456789");
    // A plain number without a leading zero that did not match exactly (NR "12" for page 7) cannot
    // read as the page and skips Val; text such as "07" still reaches Val.
    if (digits > 0 && nr[digits] == '\0' && (nr[0] != '0' || digits == 1)) continue;
    if (vb::Val(QString::fromUtf8(nr)) == page) return vb::XmlNode(n);
  }
  return {};
}

PagesOutcome AddPages(int iNumber) {
  vb::Trap trap(QStringLiteral("frmBrenvix:AddPages"));
  AlbumState& st = Album();
  const ProductSpecs& product = Product();
  const int oldCount = product.PageCount;
  vb::XmlNode root = st.oDOM.root();
  const QString rootBg = root.attr(QStringLiteral("BACKGROUND"));
  const QString rootPaper = root.attr(QStringLiteral("PAPERCOLOR"));
  // Library backgrounds (non-numeric names) are shown mirrored on the even pages.
  const bool mirrorEven = !rootBg.isEmpty() && !st.PageType.contains(QLatin1String("KAL")) &&
                          !product.SingleSided && !IsAlbumBackground(rootBg);
  for (int i = 1; i <= iNumber; ++i) {
    // New pages are numbered on from the old count: 20 pages plus 10 gives NR 21..30, each with
    // the root's background and paper color.
    const int p = oldCount + i;
    trap(1, [&] {
      vb::XmlNode page = root.appendChild(QStringLiteral("PAGE"));
      page.setAttr(QStringLiteral("NR"), QString::number(p));
      page.setAttr(QStringLiteral("BACKGROUND"), rootBg);
      page.setAttr(QStringLiteral("PAPERCOLOR"), rootPaper);
    });
    trap(3, [&] { Plan().ReDimPicFiles(p * PicSlots()); });
  }
  trap(6, [&] { ChangeLeavesOfAlbum(iNumber, +1); });
  trap(7, [&] { DOMChanged(); });
  // PageCount is recounted from the document's PAGE elements, so the last resize follows what the
  // document actually holds.
  trap(9, [&] { CountPages(); });
  trap(10, [&] { Plan().ReDimPicFiles(Product().PageCount * PicSlots()); });
  return {oldCount + 1, oldCount + iNumber, mirrorEven};
}

PagesOutcome DeletePages(int iNumber) {
  vb::Trap trap(QStringLiteral("frmBrenvix:DeletePages"));
  const int oldCount = Product().PageCount;
  // With 30 pages and 10 to remove, every PAGE whose NR reads as 21 or more goes; the range
  // returned, 21..30, comes from the count, not from what was removed.
  const int firstGone = oldCount - iNumber + 1;
  vb::XmlNode root = Album().oDOM.root();
  for (const vb::XmlNode& page : root.children(QStringLiteral("PAGE"))) {
    trap(2, [&] {
      if (vb::CInt(vb::Val(page.attr(QStringLiteral("NR")))) >= firstGone) root.removeChild(page);
    });
  }
  trap(3, [&] { ChangeLeavesOfAlbum(iNumber, -1); });
  trap(6, [&] { DOMChanged(); });
  trap(7, [&] { CountPages(); });
  trap(8, [&] { Plan().ReDimPicFiles(Product().PageCount * PicSlots()); });
  return {firstGone, oldCount, false};
}

bool CheckEmptyPage(const vb::XmlNode& page) {
  const QString& type = Album().PageType;
  // Calendars and posters always count as full, so CheckEmptyLeafs counts no empty leaves in them
  // and drops none of their pages.
  if (type.contains(QLatin1String("KAL")) || type.contains(QLatin1String("POSTER"))) return false;
  for (const vb::XmlNode& e : page.children()) {
    const QString n = e.name();
    if ((n == QLatin1String("PICTURE") || n == QLatin1String("FIXED_PICTURE")) &&
        !FileAttr(e, QStringLiteral("FILE")).isEmpty())
      return false;
    if (n == QLatin1String("TEXT") && !e.text().isEmpty()) return false;
  }
  return true;
}

bool CheckEmptyLast(int n) {
  const vb::XmlNode root = Album().oDOM.root();
  const int count = Product().PageCount;
  for (int i = count; i >= count - n + 1; --i)
    if (!IsEmptyPageOrNull(root.child(i - 1))) return false;
  return true;
}

EmptyLeafs CheckEmptyLeafs() {
  vb::Trap trap(QStringLiteral("modGlobal:CheckEmptyLeafs"));
  const AlbumState& st = Album();
  int count = 0;
  PagesOutcome dropped;
  trap(2, [&] {
    const auto pages = st.oDOM.root().children(QStringLiteral("PAGE"));
    for (size_t i = 0; i < pages.size(); ++i) {
      // Single-sided, each empty page is a leaf; double-sided, a leaf is an odd-NR page that is
      // empty together with the element after it.
      if (Product().SingleSided) {
        if (CheckEmptyPage(pages[i])) ++count;
      } else if (vb::Mod(vb::Val(pages[i].attr(QStringLiteral("NR"))), 2) == 1 && CheckEmptyPage(pages[i]) &&
                 i + 1 < pages.size() && CheckEmptyPage(pages[i + 1])) {
        ++count;
      }
    }
  });
  if (IsAlbumCode(st.PageType, Product().AlbumFormat)) {
    for (;;) {
      // Rechecked on every pass, since DeletePages rewrites PageType.
      if (IsSmallestAlbum(st.PageType, st.CoverType)) break;
      // A block is ten leaves either way: 10 single-sided pages or 20 double-sided ones.
      const int block = Product().SingleSided ? 10 : 20;
      // Never drop the album's last pages, whatever its code says.
      if (Product().PageCount <= block || !CheckEmptyLast(block)) break;
      const int before = Product().PageCount;
      const PagesOutcome gone = DeletePages(block);
      // The first drop fixes the range's end and each later one moves its start down: 50
      // double-sided pages losing two blocks report 11..50.
      if (!dropped.any()) dropped.last = gone.last;
      dropped.first = gone.first;
      count -= 10;
      if (Product().PageCount >= before) break;  // nothing was removed
    }
  }
  return {dropped, count};
}

}  // namespace album
