#pragma once
// The commands of a text box's pop-up menu. Each acts on the text box last pressed
// (CurTxtIndex) on the page shown.

#include <optional>

#include <QString>

namespace text {

// A quarter turn of a box: its new angle and rectangle (twips) from the old angle
// (nothing when ROTATION is missing or "") and its rectangle before the turn.
struct TurnedBox {
  int angle = 0;
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TurnedBox&) const = default;
};
// The place and size a box gets at `angle` when turned from the row's neighbour.
TurnedBox TurnTo(int angle, bool clockwise, double left, double top, double width, double height);
// clockwise: the turn by -90 (mnuRotTextBox1), else by +90 (mnuRotTextBox2).
TurnedBox QuarterTurn(std::optional<int> angle, bool clockwise, double left, double top, double width,
                      double height);

void mnuEditText_Click();
void mnuDeleteText_Click();
void mnuDeleteTextbox_Click();
void mnuCopyTextBox_Click();
void mnuRotTextBox1_Click();
void mnuRotTextBox2_Click();

// Joins the text menus' items (mnuPopupText, mnuPopupfText) to these commands and the
// text import.
void ConnectElementMenus();

}  // namespace text
