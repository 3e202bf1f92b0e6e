#pragma once
// The page-model work that applying a style does on the main window's controls.
// The main window's page model installs these; while a slot is empty the style is
// applied to the document only.

#include <functional>

#include "platform/xml_doc.h"

namespace styles {

struct StyleControls {
  // Unloads the element controls of one page (pictures, turned pictures, texts).
  std::function<void(int page)> UnloadPageElements;
  // Builds the controls of an empty picture box at slot i from its new PICTURE element.
  std::function<void(int i, const vb::XmlNode& picture, int page)> BuildPictureBox;
  // Builds the controls of an empty text box at slot j from its new TEXT element.
  std::function<void(int j, const vb::XmlNode& text, int page)> BuildTextBox;
  // Sets PicFiles(first..last) to "".
  std::function<void(int first, int last)> ClearPicFiles;
  // Brings the binding holes and the guide lines to the front.
  std::function<void()> PutHolesLinesOnTop;
};

StyleControls& Controls();

}  // namespace styles
