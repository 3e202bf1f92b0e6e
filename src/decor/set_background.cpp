#include "decor/set_background.h"

#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "overview/overview_layout.h"
#include "pageview/page_view.h"
#include "platform/fs_util.h"
#include "platform/vb.h"

namespace decor {

void SetBackground(const QString& name, int page) {
  if (name.isEmpty() || !album::IsPlainFileName(name)) return;
  album::AlbumState& st = album::Album();
  const QString source = album::GetBGPath(page) + name;
  if (overview::IsNumberedBackground(name) && vb::FileExists(source))
    vb::CopyFile(source, st.AlbumsDir + st.AlbumName + QLatin1Char('/') + name);

  for (vb::XmlNode n : st.oDOM.root().children())
    if (vb::Val(n.attr(QStringLiteral("NR"))) == page) {
      n.setAttr(QStringLiteral("BACKGROUND"), name);
      n.setAttr(QStringLiteral("PAPERCOLOR"), QString());
      break;
    }
  pageview::PaintBackground(page);
  album::DOMChanged();
}

}  // namespace decor
