/*
 * Helpers that run their steps through vb::Trap, numbering each step so that a failing step is
 * reported under its procedure name while the later steps still run. Steps wrapped in
 * vb::Trap::Quiet drop their errors. The slot tests read a table of five array pointers:
 * RegisterSlotArray fills it and the array-destroyed hook clears entries.
 */
#include "app/control_helpers.h"

#include <array>

void MoveObject(vb::Control& ctl, int32_t left, int32_t top, int32_t width, int32_t height) {
  const QString name = ctl.Name();
  // All three reporters carry the control's name. Step 1 reports as MoveObject1, the sized move as
  // MoveObject2, and the rest as MoveObject.
  vb::Trap first(QStringLiteral("modGlobal:MoveObject1"), name);
  vb::Trap move2(QStringLiteral("modGlobal:MoveObject2"), name);
  vb::Trap rest(QStringLiteral("modGlobal:MoveObject"), name);
  bool wasVisible = false;
  // If reading Visible fails, wasVisible stays false, so the control is neither hidden nor shown
  // again.
  first(1, [&] { wasVisible = ctl.Visible(); });
  // Hidden while it moves, so that the move and the resize cost one repaint.
  if (wasVisible) rest(2, [&] { ctl.Visible(false); });
  // Either dimension alone chooses the sized move: width 0 with height 50 calls Move(left, top, 0,
  // 50).
  if (width != 0 || height != 0)
    move2(3, [&] { ctl.Move(left, top, width, height); });
  else
    rest(3, [&] { ctl.Move(left, top); });
  if (wasVisible) rest(4, [&] { ctl.Visible(true); });
}

void UnloadObject(vb::Control& ctl) {
  vb::Trap::Quiet([&] {
    // A control outside any array cannot be unloaded; the raised error is dropped like any other.
    if (!ctl.Array()) vb::Raise(vb::ErrCannotUnloadDesign);
    ctl.Array()->UnloadIndex(ctl.Index());
  });
}

void UnloadObject(vb::Form& form) {
  vb::Trap::Quiet([&] { form.Unload(); });
}

void FlipHor(vb::PictureBox& source, vb::PictureBox& destination) {
  vb::Trap t("modGlobal:FlipHor");
  t(1, [&] {
    destination.ScaleMode(source.ScaleMode());
    destination.Move(destination.Left(), destination.Top(), source.Width(), source.Height());
  });
  // One mirroring copy of the source's inner surface, measured in pixels.
  t(2, [&] {
    const QImage surface = source.Image();
    const double ux = destination.UnitsPerPixelX(), uy = destination.UnitsPerPixelY();
    const int w = surface.width(), h = surface.height();
    // The negative width mirrors the copy: a 100-pixel surface at 15 units per pixel is painted
    // from x 1500 back to 0.
    destination.PaintPicture(surface, w * ux, 0, -w * ux, h * uy);
  });
}

void ResizePic(vb::PictureBox& source, vb::PictureBox& destination, int32_t width, int32_t height) {
  vb::Trap t("modGlobal:ResizePic");
  t(1, [&] {
    destination.AutoRedraw(true);
    destination.AutoSize(false);
  });
  t(2, [&] { destination.Move(destination.Left(), destination.Top(), width, height); });
  // Painted at the destination's outer size, in its own scale units.
  t(3, [&] {
    vb::ContainerWidget* c = destination.Container();
    const double cx = c ? c->UnitsPerPixelX() : 1, cy = c ? c->UnitsPerPixelY() : 1;
    // Outer size goes from container units to pixels, then to the destination's units: 3000 units
    // at 15 per pixel give 200 pixels. Without a container the factor is 1.
    const double w = destination.Width() / cx * destination.UnitsPerPixelX();
    const double h = destination.Height() / cy * destination.UnitsPerPixelY();
    destination.PaintPicture(source.Picture(), 0, 0, w, h);
  });
  t(4, [&] { destination.Picture(destination.Image()); });
}

namespace {

std::array<const vb::ControlArrayBase*, 5>& SlotArrays() {
  // Zero-initialised, so every kind counts as unregistered until RegisterSlotArray names its
  // array.
  static std::array<const vb::ControlArrayBase*, 5> a{};
  return a;
}

bool SlotTest(SlotArray which, const char* name, int16_t slot) {
  bool found = false;
  vb::Trap t(QString("modGlobal:") + name);
  t(1, [&] {
    const vb::ControlArrayBase* a = SlotArrays()[size_t(which)];
    // An unregistered kind is reported under its own procedure name, and the test returns false.
    if (!a) vb::Raise(vb::ErrObjectNotSet);
    found = a->IsLoaded(slot);
  });
  return found;
}

}  // namespace

void RegisterSlotArray(SlotArray which, const vb::ControlArrayBase* array) {
  // An array that goes away is forgotten, so that a slot test never looks into it.
  vb::ControlArrayBase::SetDestroyedHook([](const vb::ControlArrayBase* gone) {
    for (auto& a : SlotArrays())
      if (a == gone) a = nullptr;
  });
  // Registering a kind again replaces its pointer.
  SlotArrays()[size_t(which)] = array;
}

bool IndexInArrayFrmPag(int16_t slot) {
  return SlotTest(SlotArray::FrmPag, "IndexInArrayFrmPag", slot);
}
bool IndexInArrayFrmPic(int16_t slot) {
  return SlotTest(SlotArray::FrmPic, "IndexInArrayFrmPic", slot);
}
bool IndexInArrayPicRot(int16_t slot) {
  return SlotTest(SlotArray::PicRot, "IndexInArrayPicRot", slot);
}
bool IndexInArrayFrmTxt(int16_t slot) {
  return SlotTest(SlotArray::FrmTxt, "IndexInArrayFrmTxt", slot);
}
bool IndexInArrayTxt(int16_t slot) {
  return SlotTest(SlotArray::Txt, "IndexInArrayTxt", slot);
}
