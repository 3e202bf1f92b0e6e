// The styles' procedures handed to the album document, the main window and the overview.
#include "album/album_hooks.h"
#include "overview/page_model.h"
#include "overview/standins.h"
#include "shell/frm_brenvix.h"
#include "shell/standins.h"
#include "styles/apply_style.h"
#include "styles/frm_style_standard.h"
#include "styles/style_controls.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"
#include "styles/styles.h"

namespace styles {

void InstallStyles() {
  album::AlbumHooks& a = album::Hooks();
  a.GetStyles = [] { GetStyles(); };
  a.StyleCount = [] { return Styles().StyleCount; };
  a.SetStyleOnPage = [](int style, int page, bool newAlbum) {
    SetStyleOnPage(StyleByNumber(style + 1), page, newAlbum);
  };
  a.ShowStandardStyle = [] { ShowStyleStandard(); };

  shell::ShellHooks& s = shell::Hooks();
  s.ArrangeStyles = [] { ArrangeStyles(MainStrip()); };
  s.UnloadStyles = [] {
    if (MainStripExists()) UnloadStyles(MainStrip());
  };
  s.ShowStyleStandard = [] { ShowStyleStandard(); };

  overview::Hooks().CreateStyleThumbs = [] { CreateStyleThumbs(MainStrip()); };

  // Stand-in until the edit frame's PutHolesLinesOnTop exists: the binding holes come
  // above the new boxes (the guide lines are not built yet).
  if (!Controls().PutHolesLinesOnTop)
    Controls().PutHolesLinesOnTop = [] {
      if (!overview::ModelExists()) return;
      for (vb::Frame& f : overview::Model().frmHoles)
        if (f.Index() > 0) f.ZOrder(0);
    };
}

}  // namespace styles
