#pragma once
// The edit frame picDyn: the one control of the page view that holds one page element
// at a time for moving and resizing, with its coordinate panel frmCoord, and the
// commit that puts the element back on its page and writes its geometry into the album
// in page units.
//
// Tag: "" while nothing is held, else "TE", "PI" or "RP" and the element's slot.
// While an element is held, the frame lies in the page frame at the element's outer
// rectangle; the element's control lies disabled inside it at (0, 0) with the frame's
// client size.

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/forms/forms.h"

namespace placement {

struct EditFrame {
  vb::PictureBox* picDyn = nullptr;
  std::unique_ptr<vb::SizingBorder> sizing;
  vb::Frame* frmCoord = nullptr;
  vb::Label *lblWidth, *lblHeight, *lblRatio, *lblLeft, *lblRight, *lblTop, *lblBottom;
  vb::TextBox *txtWidth, *txtHeight, *txtRatio, *txtLeft, *txtRight, *txtTop, *txtBottom;
  // The panel's fields by their names ("txtWidth" ...); null for another name.
  vb::TextBox* Field(const QString& name) const;
  std::array<vb::Label*, 7> Labels() const;
  std::array<vb::TextBox*, 7> Fields() const;
};

// The edit frame of the main window, made on first use inside its page area.
EditFrame& Dyn();
bool DynExists();
// Forgets the frame (the main window goes away).
void DestroyEditFrame();

struct EditState {
  bool EditMode = false;
  int32_t LastDynWidth = 0, LastDynHeight = 0;  // outer size at the last accepted size
  QRect TakenPx;  // the frame's pixels when the element was taken: where its stored geometry is drawn
  int16_t InfoPicIndex = 0;               // slot whose picture header was read
  int32_t InfoWidth = 0, InfoHeight = 0;  // that header's pixel size
  bool CoordUpdating = false;             // GetWidthHeight writes the fields
  bool CoordTyping = false;               // a typed value is being applied
  bool Resizing = false;                  // the live resize re-lays the element
};
EditState& Edit();
// The area's run-time state as at start: no element current, none held.
void ResetPlacementState();

// "" while nothing is held.
QString picDynTag();
// Commits the element held in the frame, if any: the one way a held element is
// committed. Answers the tag it held ("" when nothing was held).
QString CommitHeld();
// The user's commit: snaps to the grid when it is on, commits, hides the panel.
void picDyn_DblClick();
// Snaps the frame's position (and the size of a text or an empty box) to the grid.
void Snap2Grid();
// The extent in twips of the page shown, from its page units: what the elements must
// stay within and what the measurements count from.
QSizeF ShownPageTwips();
// Moves an element of the page shown inside the page and clear of its trim area.
void KeepInPage(vb::Control& element);
// Whether the commit stores the held element with the frame at `frame` (twips of the
// page) so that the album opens again: with the frame kept in the page as the commit
// keeps it (which moves only its place), every value it writes (place, size and, for a
// turned box, the unturned size) fits the album's 16-bit page units and the reach an
// album file may hold (album::BoxMeasureFits). The frame takes no size, typed, dragged
// or snapped, that the commit would not store.
bool CommitStores(const QRectF& frame);
// Takes an element control into the frame: hides the panel, commits what is held,
// lays the frame over the control, moves it in, disables it, shows the frame, sets
// the tag and, for pictures, the last accepted size, then EditMode.
void TakeIntoFrame(vb::Control& element, const QString& kind, int slot);
// The frame back into the page area, hidden and empty (the page controls are being
// unloaded); the guide lines go back there too.
void ParkEditFrame();
// Arrow keys: moves the frame by a number of twips.
void NudgeEditFrame(int dx, int dy);

// The minimum client size of a held text or empty box: one grid step, or 16 twips
// with the grid off.
int MinClientTwipsX();
int MinClientTwipsY();
// The border of picture box i in pixels; 0 for a box without one.
int BoxBorderPx(int i);

}  // namespace placement
