#include "album/editor_gate.h"

#include "album/album_state.h"
#include "app/text_table.h"
#include "platform/forms/form.h"
#include "platform/prompts.h"

namespace album {

bool EditorOpen() {
  for (vb::Form* f : vb::Form::Loaded()) {
    const QString& n = f->Name();
    if ((n == QLatin1String("frmPictureProcessor") || n == QLatin1String("frmTextProcessor") ||
         n == QLatin1String("frmImport")) &&
        f->isVisible())
      return true;
  }
  return false;
}

bool RefuseWhileEditorOpen() {
  if (!EditorOpen()) return false;
  vb::MsgBox(Texts().frmBrenvix_CloseEditorFirst, vb::vbExclamation, AppNameText());
  return true;
}

}  // namespace album
