#include "album/album_pages.h"

#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/forms/busy.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

namespace {

int SlotCount() {
  return Up().PageSlotCount ? Up().PageSlotCount() : DocumentPages();
}

// Rewrites the leaves count of PAGETYPE and PageType.
void ChangeLeavesOfAlbum(int pages, int sign) {
  vb::XmlNode root = Album().oDOM.root();
  const int leaves = Product().SingleSided ? pages : pages / 2;
  const QString code = ChangeLeaves(root.attr(QStringLiteral("PAGETYPE")), sign * leaves);
  root.setAttr(QStringLiteral("PAGETYPE"), code);
  Album().PageType = code;
}

bool IsEmptyPageOrNull(const vb::XmlNode& page) {
  return page && CheckEmptyPage(page);
}

}  // namespace

void AddPages(int iNumber) {
  vb::Trap trap(QStringLiteral("frmBrenvix:AddPages"));
  AlbumState& st = Album();
  const ProductSpecs& product = Product();
  vb::BusyScope busy;
  const int oldCount = product.PageCount;
  vb::XmlNode root = st.oDOM.root();
  const QString rootBg = root.attr(QStringLiteral("BACKGROUND"));
  const QString rootPaper = root.attr(QStringLiteral("PAPERCOLOR"));
  // Library backgrounds (non-numeric names) are shown mirrored on the even pages.
  const bool mirrorEven = !rootBg.isEmpty() && !st.PageType.contains(QLatin1String("KAL")) &&
                          !product.SingleSided && !IsAlbumBackground(rootBg);
  const int styles = Up().StyleCount ? Up().StyleCount() : 0;
  const QString word = Texts().modGlobal_sPage;
  for (int i = 1; i <= iNumber; ++i) {
    const int p = oldCount + i;
    trap(1, [&] {
      vb::XmlNode page = root.appendChild(QStringLiteral("PAGE"));
      page.setAttr(QStringLiteral("NR"), QString::number(p));
      page.setAttr(QStringLiteral("BACKGROUND"), rootBg);
      page.setAttr(QStringLiteral("PAPERCOLOR"), rootPaper);
    });
    trap(2, [&] {
      const int label = product.SingleSided ? 2 * p - 1 : p;
      CallUp(Up().LoadPageSlot, p, word + QLatin1Char(' ') + QString::number(label),
             mirrorEven && p % 2 == 0);
    });
    trap(3, [&] { Plan().ReDimPicFiles(p * PicSlots()); });
    trap(4, [&] {
      if (styles > 0 && Up().SetStyleOnPage) Up().SetStyleOnPage((p - 1) % styles, p, false);
    });
    trap(5, [&] { CallUp(Up().LoadHoles, p); });
  }
  trap(6, [&] { ChangeLeavesOfAlbum(iNumber, +1); });
  trap(7, [&] {
    DOMChanged();
    CallUp(Up().ArrangePages);
  });
  trap(8, [&] {
    for (int p = oldCount + 1; p <= oldCount + iNumber; ++p) CallUp(Up().ShowPageSlot, p);
  });
  trap(9, [&] {
    Product().PageCount = SlotCount();
    CallUp(Up().SelectPageSlot, 1);
  });
  trap(10, [&] { Plan().ReDimPicFiles(Product().PageCount * PicSlots()); });
  CallUp(Up().SetPageTabCaption, QString());
}

void DeletePages(int iNumber) {
  vb::Trap trap(QStringLiteral("frmBrenvix:DeletePages"));
  vb::BusyScope busy;
  const int oldCount = Product().PageCount;
  const int firstGone = oldCount - iNumber + 1;
  vb::XmlNode root = Album().oDOM.root();
  for (const vb::XmlNode& page : root.children(QStringLiteral("PAGE"))) {
    trap(2, [&] {
      if (vb::CInt(vb::Val(page.attr(QStringLiteral("NR")))) >= firstGone) root.removeChild(page);
    });
  }
  trap(3, [&] { ChangeLeavesOfAlbum(iNumber, -1); });
  trap(4, [&] { CallUp(Up().UnloadPageControls, firstGone, oldCount); });
  trap(6, [&] { DOMChanged(); });
  trap(7, [&] { Product().PageCount = SlotCount(); });
  trap(8, [&] { Plan().ReDimPicFiles(Product().PageCount * PicSlots()); });
  trap(9, [&] { CallUp(Up().ArrangePages); });
  CallUp(Up().SetPageTabCaption, QString());
}

bool CheckEmptyPage(const vb::XmlNode& page) {
  const QString& type = Album().PageType;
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

bool CheckEmptyLeafs() {
  vb::Trap trap(QStringLiteral("modGlobal:CheckEmptyLeafs"));
  const AlbumState& st = Album();
  int count = 0;
  trap(2, [&] {
    const auto pages = st.oDOM.root().children(QStringLiteral("PAGE"));
    for (size_t i = 0; i < pages.size(); ++i) {
      if (Product().SingleSided) {
        if (CheckEmptyPage(pages[i])) ++count;
      } else if (vb::Mod(vb::Val(pages[i].attr(QStringLiteral("NR"))), 2) == 1 && CheckEmptyPage(pages[i]) &&
                 i + 1 < pages.size() && CheckEmptyPage(pages[i + 1])) {
        ++count;
      }
    }
  });
  if (st.PageType.contains(QLatin1String("A4")) || st.PageType.contains(QLatin1String("A5")) ||
      Product().AlbumFormat == QLatin1String("LUX")) {
    for (;;) {
      if (IsSmallestAlbum(st.PageType, st.CoverType)) break;
      const int block = Product().SingleSided ? 10 : 20;
      // Never drop the album's last pages, whatever its code says.
      if (Product().PageCount <= block || !CheckEmptyLast(block)) break;
      const int before = Product().PageCount;
      DeletePages(block);
      count -= 10;
      if (Product().PageCount >= before) break;  // nothing was removed
    }
  }
  if (count <= 0) return true;
  const QString g = QStringLiteral("modGlobal");
  const QString text = IniText(g, QStringLiteral("CheckEmptyLeafs1a")) + QLatin1Char(' ') +
                       QString::number(count) + QLatin1Char(' ') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs1b")) + QLatin1Char('\n') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs2")) + QLatin1Char('\n') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs3"));
  return vb::MsgBox(text, vb::vbYesNo, IniText(g, QStringLiteral("CheckEmptyLeafsTitle"))) != vb::vbNo;
}

}  // namespace album
