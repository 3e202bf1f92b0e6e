/*
 * Wires the main strip's buttons: a press selects the button and records CurStyle, the left button
 * starts a drag and the right one opens the style popup with the standard-style items that fit the
 * product; dragging over buttons swaps the drag icon, and a drop on another button hands both
 * indices to StyleDragDrop.
 */
#include "styles/style_strip_events.h"

#include <QCursor>

#include "album/page_plan.h"
#include "album/product_table.h"
#include "mainform/main_form.h"
#include "platform/forms/drag.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "styles/style_strip.h"
#include "styles/user_styles.h"

namespace styles {

namespace {

bool IsStyleButton(const vb::Control* c) {
  // Checks MainStripExists first, so testing a source never builds the strip.
  return c && MainStripExists() && c->Array() == &MainStrip().optStyle;
}

void SetIcon(vb::Control& c, const char* file) {
  c.DragIcon(vb::LoadPicture(vb::ProgramFile(QString::fromLatin1(file))));
}

void optStyle_DragOver(int Index, vb::Control* source, int state) {
  vb::Trap t("frmBrenvix:optStyle_DragOver");
  if (!IsStyleButton(source)) return;
  const bool own = source->Index() == Index;
  // Leaving its own button shows no.ico; entering it shows larr.ico, entering any other button
  // yes.ico.
  if (state == vb::vbLeave && own) t(1, [&] { SetIcon(*source, "no.ico"); });
  if (state == vb::vbEnter) t(2, [&] { SetIcon(*source, own ? "larr.ico" : "yes.ico"); });
}

void optStyle_DragDrop(int Index, vb::Control* source) {
  // Drops count only on the loaded main window with no page shown large.
  if (!mainform::FormLoaded() || album::PageShownLarge() != 0) return;
  if (!IsStyleButton(source) || source->Index() == Index) return;
  vb::Trap t("frmBrenvix:optStyle_DragDrop");
  t(1, [&] { StyleDragDrop(source->Index(), Index); });
}

}  // namespace

int& CurStyle() {
  static int style = 0;
  return style;
}

void optStyle_MouseDown(int Index, int Button) {
  vb::Trap t("frmBrenvix:optStyle_MouseDown");
  StyleStrip& strip = MainStrip();
  t(1, [&] {
    if (strip.optStyle.IsLoaded(Index)) strip.optStyle[Index].Value(true);
  });
  // Recorded even when the button is not loaded.
  CurStyle() = Index;
  if (Button == vb::vbLeftButton) {
    t(2, [&] { strip.optStyle[Index].Drag(vb::vbBeginDrag); });
  } else if (Button == vb::vbRightButton) {
    t(3, [] {
      mainform::MainForm& w = mainform::Form();
      const bool verso = !album::Product().VersoFolder.isEmpty();
      // Products with a verso folder show the two R and V items instead of the single one.
      w.mnu("mnuSetStandardStyle")->setVisible(!verso);
      w.mnu("mnuSetStandardRStyle")->setVisible(verso);
      w.mnu("mnuSetStandardVStyle")->setVisible(verso);
    });
    t(4, [] { vb::prompts().PopupMenu(mainform::Form().Menu("mnuPopupStyle"), QCursor::pos()); });
  }
}

void WireStyleStrip(StyleStrip& strip) {
  vb::ControlEvents& e = strip.optStyle.Events();
  e.MouseDown = [](int Index, int Button, int, float, float) { optStyle_MouseDown(Index, Button); };
  e.DragOver = [](int Index, vb::Control* s, float, float, int state) { optStyle_DragOver(Index, s, state); };
  e.DragDrop = [](int Index, vb::Control* s, float, float) { optStyle_DragDrop(Index, s); };
}

}  // namespace styles
