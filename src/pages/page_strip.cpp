/*
 * Event handlers of the overview's page strip. WirePageStrip gives the page buttons and their
 * miniature frames the same handlers. A press makes the page current, then either fills in and
 * pops up the page menu or starts a drag. A drop of a style button puts that style on the target
 * page, and a drop of another page moves it through PageDragDrop, which is followed by marking the
 * album changed. Each step runs inside a vb::Trap under its own step number. Drops act only while
 * the main form is loaded and no page is shown large.
 */
#include "pages/page_strip.h"

#include <QCursor>
#include <QMenu>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "pages/page_commands.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/forms/drag.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/apply_style.h"
#include "styles/page_content.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"

namespace pages {

namespace {

bool OverviewShown() {
  return mainform::FormLoaded() && album::PageShownLarge() == 0;
}

bool IsPageButton(const vb::Control* c) {
  // The drag source is identified by the control array it belongs to, not by its name.
  return c && overview::ModelExists() && c->Array() == &overview::Model().optPage;
}

bool IsStyleButton(const vb::Control* c) {
  return c && styles::MainStripExists() && c->Array() == &styles::MainStrip().optStyle;
}

void SetIcon(vb::Control& c, const char* file) {
  // A null file name sets an empty image, which clears the drag icon.
  c.DragIcon(file ? vb::LoadPicture(vb::ProgramFile(QString::fromLatin1(file))) : QImage());
}

// The copy submenu's captions follow the product and the page's side.
void SetCopyCaptions(int page) {
  mainform::MainForm& w = mainform::Form();
  const bool verso = !album::Product().VersoFolder.isEmpty();
  // With a versos folder, odd pages read the "Recto" keys and even pages the "Verso" keys;
  // otherwise the side is empty. For page 3 this gives "mnuCopyRectoPage1.Caption".
  const QString side = !verso ? QString() : page % 2 ? QStringLiteral("Recto") : QStringLiteral("Verso");
  for (const char* item : {"", "1", "10", "All"}) {
    const QString key = "mnuCopy" + side + "Page" + QString::fromLatin1(item) + ".Caption";
    const QString caption = album::IniText(QStringLiteral("frmBrenvix"), key);
    const QString name = "mnuCopyPage" + QString::fromLatin1(item);
    // The empty item names the submenu itself, so each name is tried as a menu first and then as
    // an action.
    if (QMenu* sub = w.Menu(name))
      sub->setTitle(caption);
    else if (QAction* a = w.mnu(name))
      a->setText(caption);
  }
}

void optPage_DragOver(int Index, vb::Control* source, int state) {
  vb::Trap t("frmBrenvix:optPage_DragOver");
  if (!OverviewShown() || !source) return;
  const bool verso = !album::Product().VersoFolder.isEmpty();
  if (IsStyleButton(source)) {
    if (state == vb::vbEnter) t(1, [&] { SetIcon(*source, "yes.ico"); });
    if (state == vb::vbLeave) t(2, [&] { SetIcon(*source, "no.ico"); });
    return;
  }
  if (!IsPageButton(source)) return;
  const int m = source->Index();
  // Hovering over its own button clears the icon. On entering another button, with a versos
  // folder, only a page on the same side shows "yes": page 3 over page 5 gets yes, over page 4 no.
  // This matches the check the drop makes.
  if (state == vb::vbOver && m == Index) t(3, [&] { SetIcon(*source, nullptr); });
  if (state == vb::vbEnter)
    t(4, [&] { SetIcon(*source, !verso || m % 2 == Index % 2 ? "yes.ico" : "no.ico"); });
  if (state == vb::vbLeave) t(5, [&] { SetIcon(*source, "no.ico"); });
}

void optPage_DragDrop(int Index, vb::Control* source) {
  vb::Trap t("frmBrenvix:optPage_DragDrop");
  if (!OverviewShown() || !source) return;
  // Both drops read the pages: an element still held goes into the album first.
  t(8, [] { placement::CommitHeld(); });
  // Both drops re-make or renumber the pages' elements; refused, nothing changes.
  if (IsStyleButton(source)) {
    if (mainform::RefuseWhileEditorOpen()) return;
    bool changed = false;
    t(1, [&] { changed = styles::PageChanged(Index); });
    // When the page has changed, the user must confirm. Any answer other than Yes leaves before
    // the busy cursor and the style change.
    if (changed && vb::MsgBox(album::IniText("frmBrenvix", "Warning") + "\r\n" +
                                  album::IniText("frmBrenvix", "Continue"),
                              vb::vbYesNo, album::AppNameText()) != vb::vbYes)
      return;
    vb::BusyScope busy;
    t(3, [&] { styles::SetStyleOnPage(styles::StyleByNumber(source->Index()), Index, false); });
    t(4, [&] {
      overview::PageModel& m = overview::Model();
      // Each of the page frame and the button is touched only if it is loaded.
      if (m.frmPage.IsLoaded(Index)) m.frmPage[Index].Visible(true);
      if (m.optPage.IsLoaded(Index)) m.optPage[Index].ToolTipText(Texts().frmBrenvix_optPage_ToolTipText2);
    });
    // Marks the album document changed, which neither SetStyleOnPage here nor PageDragDrop below
    // does.
    t(5, [] { album::DOMChanged(); });
    return;
  }
  if (!IsPageButton(source)) return;
  const int s = source->Index();
  if (s == Index) return;
  // With a versos folder, a drop across sides is ignored, as the drag icon showed.
  if (!album::Product().VersoFolder.isEmpty() && s % 2 != Index % 2) return;
  if (mainform::RefuseWhileEditorOpen()) return;
  t(6, [&] { PageDragDrop(s, Index); });
  t(7, [] { album::DOMChanged(); });
}

}  // namespace

void optPage_MouseDown(int Index, int Button) {
  vb::Trap t("frmBrenvix:optPage_MouseDown");
  t(1, [&] {
    // Both buttons first make the page current and select its slot, so the menu commands and the
    // drag both act on this page.
    album::SetCurPage(Index);
    overview::SelectPageSlot(Index);
  });
  if (Button == vb::vbRightButton) {
    t(2, [&] {
      SetCopyCaptions(Index);
      mainform::MainForm& w = mainform::Form();
      // The start-month item and its separator show only when the page type is exactly "KALP".
      const bool kalp = album::Album().PageType == QLatin1String("KALP");
      if (QAction* a = w.mnu("mnuStartMonth")) a->setVisible(kalp);
      if (QAction* a = w.mnu("mnuPopupPageSep3")) a->setVisible(kalp);
    });
    t(3, [] { vb::prompts().PopupMenu(mainform::Form().Menu("mnuPopupPage"), QCursor::pos()); });
  } else if (Button == vb::vbLeftButton) {
    // Only begins the drag; the target button's DragOver and DragDrop finish it.
    t(4, [&] { overview::Model().optPage[Index].Drag(vb::vbBeginDrag); });
  }
}

void optPage_DblClick(int Index) {
  vb::Trap t("frmBrenvix:optPage_DblClick");
  t(1, [&] { album::SetCurPage(Index); });
  t(2, [] { EditPage(); });
}

void EditPage() {
  vb::Trap t("frmBrenvix:EditPage");
  t(1, [] { mainform::Form().SelectTab(2); });
  vb::Trap::Quiet([] {
    // Focus is set only when picSlidePage exists.
    if (mainform::Form().picSlidePage) mainform::Form().picSlidePage->setFocus();
  });
}

void WirePageStrip() {
  // The miniature inside a page button answers as its button does.
  overview::PageModel& m = overview::Model();
  for (vb::ControlEvents* e : {&m.optPage.Events(), &m.frmPage.Events()}) {
    // The wrappers drop the shift state and coordinates, which the handlers do not use.
    e->MouseDown = [](int Index, int Button, int, float, float) { optPage_MouseDown(Index, Button); };
    e->DblClick = [](int Index) { optPage_DblClick(Index); };
    e->DragOver = [](int Index, vb::Control* s, float, float, int state) {
      optPage_DragOver(Index, s, state);
    };
    e->DragDrop = [](int Index, vb::Control* s, float, float) { optPage_DragDrop(Index, s); };
  }
}

}  // namespace pages
