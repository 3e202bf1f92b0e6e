/*
 * Handles dropping a thumbnail from a thumbnail list onto the picture elements of the page shown
 * large. Accepted admits only drags whose source is an imaging::ThumbList, and only while a page
 * is shown large. A drop on a picture box or turned box first checks the picture editor gate, then
 * asks about a picture already placed. It then prepares the empty box and hands the file and the
 * box image's rounded size to picture::ProcessPicture. A fixed picture needs its slot element in
 * the album and skips the duplicate question. WirePictureDrop gives these handlers to the page
 * model's three arrays.
 */
#include "events/picture_drop.h"

#include <QImage>

#include "album/album_doc.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/failure_texts.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "picture/frm_picture_processor.h"
#include "platform/imaging/thumb_list.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace events {

namespace {

// A drag from a thumbnail list onto the page view.
imaging::ThumbList* Accepted(vb::Control* source) {
  // Page 0 means no page is shown large, so every drag is refused; any other source fails the cast
  // and gives null.
  if (album::PageShownLarge() == 0) return nullptr;
  return dynamic_cast<imaging::ThumbList*>(source);
}

QString DroppedFile(const imaging::ThumbList& list) {
  // The folder comes from an upcall that may be unset. A separator is added only when the folder
  // does not already end in one.
  QString folder = Up().CurrentFolder ? Up().CurrentFolder() : QString();
  if (!folder.endsWith('/')) folder += '/';
  return folder + list.SelectedFile();
}

// Asks about a picture already placed; false when the user says No.
bool GoOnWithDuplicate(const QString& file) {
  // Page 0 means the file is not placed yet, so nothing is asked.
  const int page = DuplicatePage(file);
  if (page == 0) return true;
  const QString text = GetFromINI("frmBrenvix", "Double1") + " " + QString::number(page) + ".\r\n" +
                       GetFromINI("frmBrenvix", "Continue");
  return vb::MsgBox(text, vb::vbYesNo, GetFromINI("frmBrenvix", "Double2")) == vb::vbYes;
}

// The order matters: the editor gate and the duplicate question come before anything is prepared,
// so a refusal or a No leaves the box untouched.
void DropOnBox(int i, vb::Control* source, const char* name, bool rotated) {
  imaging::ThumbList* list = Accepted(source);
  if (!list) return;
  // Refused before anything is prepared: a refused drop leaves the box as it was.
  if (mainform::RefuseWhileEditorOpen(album::Gate::PictureEditor)) return;
  const QString file = DroppedFile(*list);
  if (!GoOnWithDuplicate(file)) return;
  vb::Trap t(name);
  bool ready = false;
  if (rotated) {
    // A turned box counts as ready only when the trapped step completed and PrepareEmptyBox
    // returned true.
    ready = t(4, [&] { ready = picture::PrepareEmptyBox(i); }) && ready;
  } else {
    try {
      ready = picture::PrepareEmptyBox(i);
    } catch (...) {
      // A failed preparation of a plain box reports the current page's number and stops, so the
      // editor is not opened.
      ShowFailure(Failure::LoadImageBox, {QString::number(album::Album().CurPage)});
      return;
    }
  }
  if (!ready) return;
  const vb::Image& img = overview::Model().picPage(i);
  // The image's size is rounded half to even, so 1234.5 twips gives 1234.
  picture::ProcessPicture(file, i, int32_t(vb::RoundHalfEven(img.Width())),
                          int32_t(vb::RoundHalfEven(img.Height())), false);
}

}  // namespace

int DuplicatePage(const QString& file) {
  const auto& files = album::Plan().PicFiles;
  const int ub = int(files.size()) - 1;
  // Entries are scanned from 1 upward and the first match wins. Example: with 4 slots per page, a
  // match at entry 6 gives page (6-1)/4+1 = 2.
  for (int j = 1; j <= ub; ++j) {
    // An entry without "|" counts as a whole.
    const album::PicFilesPair pair = album::PicFilesPair::Read(files[j]);
    // A paired entry is matched by its source, an unpaired one by its file.
    const QString& source = pair.paired ? pair.source : pair.file;
    if (source == file) return (j - 1) / album::PicSlots() + 1;
  }
  return 0;
}

void frmPicPage_DragDrop(int Index, vb::Control* Source) {
  DropOnBox(Index, Source, "frmBrenvix:frmPicPage_DragDrop", false);
}

void picPageRot_DragDrop(int Index, vb::Control* Source) {
  DropOnBox(Index, Source, "frmBrenvix:picPageRot_DragDrop", true);
}

void fpicPage_DragDrop(int Index, vb::Control* Source) {
  imaging::ThumbList* list = Accepted(Source);
  if (!list) return;
  if (mainform::RefuseWhileEditorOpen(album::Gate::PictureEditor)) return;
  vb::Trap t("frmBrenvix:fpicPage_DragDrop");
  t(2, [&] {
    // Without a FIXED_PICTURE element for this slot, the drop does nothing.
    if (!album::SlotElement("FIXED_PICTURE", Index, album::kFixedPictureSlots)) return;
    const vb::Image& f = overview::Model().fpicPage(Index);
    picture::ProcessPicture(DroppedFile(*list), Index, int32_t(vb::RoundHalfEven(f.Width())),
                            int32_t(vb::RoundHalfEven(f.Height())), true);
  });
}

void Picture_DragOver(vb::Control* Source, int State) {
  // Only states 0 and 1 change the icon; an icon file that fails to load leaves the drag icon as
  // it was.
  if (!Accepted(Source) || (State != 0 && State != 1)) return;
  vb::Trap t("frmBrenvix:frmPicPage_DragOver");
  t(1, [&] {
    const QImage icon(vb::ProgramFile(State == 0 ? "yes.ico" : "no.ico"));
    if (!icon.isNull()) Source->DragIcon(icon);
  });
}

void WirePictureDrop() {
  overview::PageModel& m = overview::Model();
  auto over = [](int, vb::Control* s, float, float, int state) { Picture_DragOver(s, state); };
  m.frmPicPage.Events().DragOver = over;
  m.picPageRot.Events().DragOver = over;
  m.fpicPage.Events().DragOver = over;
  m.frmPicPage.Events().DragDrop = [](int i, vb::Control* s, float, float) { frmPicPage_DragDrop(i, s); };
  m.picPageRot.Events().DragDrop = [](int i, vb::Control* s, float, float) { picPageRot_DragDrop(i, s); };
  m.fpicPage.Events().DragDrop = [](int i, vb::Control* s, float, float) { fpicPage_DragDrop(i, s); };
}

}  // namespace events
