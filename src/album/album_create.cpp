#include "album/album_create.h"

#include <QDir>

#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace album {

bool CreateAlbumFolder(const QString& name) {
  vb::Trap trap(QStringLiteral("modGlobal:CreateAlbumFolder"));
  const QString g = QStringLiteral("modGlobal");
  const NameCheck check = CheckAlbumName(name);
  switch (check) {
    case NameCheck::Ok:
      break;
    case NameCheck::Empty:
      vb::MsgBox(IniText(g, QStringLiteral("CheckName")), vb::vbExclamation, AppNameText());
      return false;
    case NameCheck::Forbidden:
      vb::MsgBox(IniText(QStringLiteral("frmBrenvix"), QStringLiteral("Rename1")) +
                     QStringLiteral("\n\\ / : * ? \" < > |"),
                 vb::vbCritical, AppNameText());
      return false;
    default:
      vb::MsgBox(IniText(g, QStringLiteral("CheckSign1")) + QLatin1Char(' ') + CheckSignChar(check) +
                     QLatin1Char(' ') + IniText(g, QStringLiteral("CheckSign2")),
                 vb::vbExclamation, AppNameText());
      return false;
  }

  const QString albumsDir = Album().AlbumsDir;
  const QString folder = albumsDir + name;
  bool exists = false;
  trap(4, [&] { exists = vb::FolderExists(folder); });
  if (exists) {
    if (vb::FileExists(AlbumPath(albumsDir, name))) {
      vb::MsgBox(IniText(g, QStringLiteral("CheckExst")) + QStringLiteral(" '") + name + QStringLiteral("'."),
                 vb::vbCritical, AppNameText());
      return false;
    }
    return true;
  }
  // One level only: the albums folder itself must exist.
  const bool made = vb::FolderExists(albumsDir) && QDir(albumsDir).mkdir(name);
  if (!made) {
    vb::MsgBox(QStringLiteral("Error creating folder '") + folder + QStringLiteral("'."), vb::vbCritical,
               AppNameText());
    return false;
  }
  return true;
}

vb::XmlDoc NewAlbumDocument(const QString& lastMap) {
  const AlbumState& st = Album();
  const ProductSpecs& p = Product();
  const bool kalp = st.PageType == QLatin1String("KALP");
  vb::XmlDoc doc;
  vb::XmlNode root = doc.createRoot(QStringLiteral("ALBUM"));
  root.setAttr(QStringLiteral("BACKGROUND"), kalp ? QStringLiteral("White.jpg") : QString());
  root.setAttr(QStringLiteral("PAPERCOLOR"), kalp ? QString() : QStringLiteral("FFFFFF"));
  root.setAttr(QStringLiteral("BORDERCOLOR"), QString());
  root.setAttr(QStringLiteral("BORDERWIDTH"), QString());
  root.setAttr(QStringLiteral("PAGETYPE"), st.PageType);
  root.setAttr(QStringLiteral("ORDER"), QString());
  root.setAttr(QStringLiteral("VERSION"), kProgramVersion);
  root.setAttr(QStringLiteral("PICCOUNT"), QString());
  root.setAttr(QStringLiteral("LASTMAP"), lastMap);
  root.setAttr(QStringLiteral("LANG"), LanguageCodeText());
  root.setAttr(QStringLiteral("PARTNER"), PartnerCodeText());
  if (kalp) {
    root.setAttr(QStringLiteral("MONTH"), st.StartMonth);
    root.setAttr(QStringLiteral("YEAR"), st.StartYear);
  } else if (IsAlbumCode(st.PageType, p.AlbumFormat)) {
    root.setAttr(QStringLiteral("COVER"), st.CoverType);
  }
  for (int nr = 1; nr <= p.PageCount; ++nr) {
    const PageLook look = NewPageLook(st.PageType, p, nr);
    vb::XmlNode page = root.appendChild(QStringLiteral("PAGE"));
    page.setAttr(QStringLiteral("NR"), QString::number(nr));
    page.setAttr(QStringLiteral("BACKGROUND"), look.background);
    page.setAttr(QStringLiteral("PAPERCOLOR"), look.paperColor);
  }
  return doc;
}

void CreateAlbum(const QString& name) {
  if (name.isEmpty()) return;
  vb::Trap trap(QStringLiteral("modGlobal:CreateAlbum"));
  AlbumState& st = Album();
  trap(1, [&] { SetAlbumSpecs(); });
  trap(2, [&] { CallUp(Up().GetStyles); });
  trap(3, [&] {
    QString lastMap;
    if (Up().CurrentFolder) lastMap = Up().CurrentFolder();
    st.oDOM = NewAlbumDocument(lastMap);
    st.OrderNumber.clear();
  });
  trap(5, [&] {
    const int styles = Up().StyleCount ? Up().StyleCount() : 0;
    if (styles < 1 || !Up().SetStyleOnPage) return;
    const bool versos = !Product().VersoFolder.isEmpty();
    for (int nr = 1; nr <= Product().PageCount; ++nr) {
      if (versos && nr % 2 == 0) continue;  // the backs get no style
      const int pos = versos ? ((nr - 1) / 2) % styles : (nr - 1) % styles;
      Up().SetStyleOnPage(pos, nr, true);
    }
  });
  trap(6, [&] {
    CallUp(Up().SelectFirstTab);
    CallUp(Up().SetPageTabCaption, Texts().modGlobal_sPage);
  });
  st.AlbumName = name;
  const QString path = AlbumPath();
  bool saved = false;
  trap(8, [&] { saved = SaveAlbum(path); });
  trap(9, [&] { UpdateCaption(path); });
  // A new album that could not be written must not look saved.
  if (!saved) DOMChanged();
  bool built = true;
  trap(10, [&] { built = BuildPageThumbs(); });
  // A build that could not be completed has closed the album and said why.
  if (!built) return;
  trap(11, [&] {
    CallUp(Up().SelectPageSlot, 1);
    SetCurPage(1);
    CallUp(Up().ArrangePages);
  });
  trap(12, [&] { CallUp(Up().RefreshThumbs); });
  trap(13, [&] {
    if (st.PageType == QLatin1String("SAMPLE"))
      SaveSettingsValue(QStringLiteral("VB"), QStringLiteral("1"));
    else if (st.PageType == QLatin1String("KALP"))
      SaveSettingsValue(QStringLiteral("KAL"), QStringLiteral("1"));
  });
  trap(14, [&] { CallUp(Up().ShowStandardStyle); });
  trap(15, [&] { CallUp(Up().ShowBackground, true); });
}

}  // namespace album
