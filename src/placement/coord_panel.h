#pragma once
// The coordinate panel frmCoord with the edit frame: the held element's width,
// height, ratio and distances from the page edges in millimetres of the printed page.
// Every change of a field's text moves or resizes the frame at once: each key typed.

#include <QString>

namespace placement {

struct EditFrame;

// Fills the fields from the frame (nothing while a typed value is applied).
void GetWidthHeight();
// Applies a field's text to the frame (txtWidth ... txtBottom); text that is no number,
// a size of nothing or less, or one the commit would not store (CommitStores, a place
// judged once kept in the page) leaves the frame as it is.
void ApplyCoordField(const QString& field);
// The text of a field, and a text written into it, which its change applies (the menu's
// input boxes).
QString CoordText(const QString& field);
void SetCoordText(const QString& field, const QString& text);
// The panel's layout for a held text (three columns, no ratio row) or a picture.
void LayOutCoordPanel(bool text);
void SetRatioRowVisible(bool visible);
// Cuts the panel down to its labels and fields and shows it in front.
void ShowCoordPanel();
void HideCoordPanel();
// The panel with the edit frame: it lies in the frame's container, as large as its labels
// and fields, so that they stay whole whatever the frame's size. It sits 120 twips inside
// the frame's client corner when it fits there, else just under the frame (just over it
// when the page ends below), and always on the page. It follows the frame.
void PlaceCoordPanel();
constexpr double kPanelInsetTw = 120;
constexpr int kPanelGapPx = 2;
// Places the panel again whenever the frame moves.
void FollowEditFrame(EditFrame& d);
// The held text's control shown or hidden (the panel takes its place).
void SetHeldTextVisible(bool visible);
// Connects each field's change to ApplyCoordField.
void ConnectCoordFields(EditFrame& d);

// Millimetres <-> twips of the page view on one axis.
double TwipsToMM(double twips, int printMM, float zoomFactor, int fitTw);
double MMToTwips(double mm, int printMM, float zoomFactor, int fitTw);
// A number in the user's locale with `decimals` decimals ("#0.0", "#0.00").
QString FormatMM(double v, int decimals);

}  // namespace placement
