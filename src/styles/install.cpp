// The styles' procedures handed to the album document, the main window and the overview.
#include "album/album_hooks.h"
#include "overview/standins.h"
#include "shell/standins.h"
#include "styles/apply_style.h"
#include "styles/frm_style_standard.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"
#include "styles/styles.h"

namespace styles {

void InstallStyles() {
  album::AlbumHooks& a = album::Hooks();
  a.GetStyles = [] { GetStyles(); };
  a.StyleCount = [] { return Styles().StyleCount; };
  a.SetStyleOnPage = [](int style, int page, bool newAlbum) { SetStyleOnPage(StyleByNumber(style + 1), page, newAlbum); };
  a.ShowStandardStyle = [] { ShowStyleStandard(); };

  shell::ShellHooks& s = shell::Hooks();
  s.ArrangeStyles = [] { ArrangeStyles(MainStrip()); };
  s.UnloadStyles = [] {
    if (MainStripExists()) UnloadStyles(MainStrip());
  };
  s.ShowStyleStandard = [] { ShowStyleStandard(); };

  overview::Hooks().CreateStyleThumbs = [] { CreateStyleThumbs(MainStrip()); };
}

}  // namespace styles
