#pragma once
// Shared control helpers: moving and unloading controls, mirroring and resizing a
// picture between two picture boxes, and the slot tests of the page-model arrays.
// Failures are reported as "modGlobal:<name>" and the helper goes on with its next step.

#include <cstdint>

#include "platform/forms/forms.h"

// Moves a control (left, top, width, height in its container's units). With width and
// height both 0 only the position changes; a visible control is hidden meanwhile.
void MoveObject(vb::Control& ctl, int32_t left, int32_t top, int32_t width, int32_t height);

// Unloads a control-array element or a form; every error is ignored.
void UnloadObject(vb::Control& ctl);
void UnloadObject(vb::Form& form);
template <class T>
void UnloadObject(vb::FormRef<T>& ref) {
  vb::Trap::Quiet([&] { ref.Unload(); });
}

// The destination takes the source's scale mode and outer size and gets the source's
// surface mirrored left to right on its drawing layer (its Picture stays).
void FlipHor(vb::PictureBox& source, vb::PictureBox& destination);
// The destination is sized (width, height in its container's units) and its Picture
// becomes the source's Picture stretched to that outer size (its border crops it).
void ResizePic(vb::PictureBox& source, vb::PictureBox& destination, int32_t width, int32_t height);

// The page-model arrays that the slot tests look into; the page model registers them.
enum class SlotArray { FrmPag, FrmPic, PicRot, FrmTxt, Txt };
void RegisterSlotArray(SlotArray which, const vb::ControlArrayBase* array);

// True when the array has a loaded element with that index (element 0, the template,
// is always loaded). An array not registered yet is reported as error 91.
bool IndexInArrayFrmPag(int16_t slot);
bool IndexInArrayFrmPic(int16_t slot);
bool IndexInArrayPicRot(int16_t slot);
bool IndexInArrayFrmTxt(int16_t slot);
bool IndexInArrayTxt(int16_t slot);
