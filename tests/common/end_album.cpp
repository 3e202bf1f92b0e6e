// The end of a case for the album's tests (and the data files' tests): the platform's
// state, then the widget-free part of the app's (what the album links) and the album's.
#include "album/album_state.h"
#include "app/app_reset.h"
#include "app/qt_translations.h"
#include "common/test_end.h"

void testenv::EndTestCase() {
  EndPlatformCase();
  InstallQtTranslations(QString());
  ResetAppBaseState();
  album::ResetAlbumState();
}
