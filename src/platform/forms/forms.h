#pragma once
// The form model: forms and controls in twips, on Qt Widgets. One include gives all.
//
//   #include "platform/forms/forms.h"
//
// Geometry. Every control keeps Left, Top, Width and Height exactly as set, in its
// container's units (ScaleMode vbTwips, 15 per pixel, or vbPixels); the widget's pixel
// geometry is derived with half-to-even rounding. Move(l, t[, w, h]) sets them at once.
// ScaleWidth/ScaleHeight give a container's client area in its units.
//
// Containers are PictureBox, Frame and a form's client area (ContainerWidget). Line,
// Shape, Image and Label are light-weight: no window of their own, painted by their
// container beneath its child widgets, in their own z-order. The other controls are
// widgets (Windowed<W>) and can be handed to Qt wherever a QWidget is expected.
//
// Control arrays: ControlArray<T> arr{"name", container} makes element 0 (the
// template); arr.Load(i) copies its current state hidden; arr[i] is element i;
// arr.Events() holds the handlers of all elements, which receive the element's Index.
//
//   frmPicPage.Load(i);
//   frmPicPage[i].Container(&frmPage[p]);
//   frmPicPage[i].Move(l, t, w, h);
//   frmPicPage[i].Visible(true);
//   picPage[i].Picture(img);
//
// Events are std::function members of Events(): Click, DblClick, MouseDown/Up/Move
// (Index, Button, Shift, X, Y in the control's units), DragOver, DragDrop, Change,
// Scroll, KeyDown/KeyPress/KeyUp. Forms are subclasses of Form with virtual event
// procedures (Form_Load, Form_Unload...), referenced through FormRef<T>, which creates
// the form on first use and afresh after Unload. Menus are Menu objects on a form;
// vb::PopupMenu shows one at the pointer through the Prompts service. Drag and drop is
// the manual drag of drag.h; masks come from region.h; the busy state and DoEvents from
// busy.h. Errors are VbError with the classic numbers (360 already loaded, 340 element
// missing, 380 invalid property value).
//
// Other widgets (thumbnail list, folder tree...) become controls as Windowed<TheirWidget>
// when their constructor takes the parent widget; they then move in twips like the rest.
// Defaults: controls are made visible and enabled, containers have no border and
// measure in twips; a PictureBox's single border is 2 pixels wide each side.
// Windowed elements of an array are best loaded into a hidden container and shown
// after (the overview builder hides its page sheet while it builds).

#include "platform/forms/busy.h"
#include "platform/forms/buttons.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/drag.h"
#include "platform/forms/form.h"
#include "platform/forms/inputs.h"
#include "platform/forms/lightweight.h"
#include "platform/forms/list_view.h"
#include "platform/forms/menu.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/region.h"
#include "platform/forms/sizing_border.h"
#include "platform/forms/tab_strip.h"
#include "platform/forms/toolbar.h"
#include "platform/forms/units.h"
