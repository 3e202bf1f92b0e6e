#pragma once
// The thumbnail list's pop-up menu: commands on the selected picture file itself, in
// its own folder (copy under a numbered name, edit, new name, delete, quarter turns).
// They change files of the browsed folder only, never the album, and reload the
// list afterwards.

#include <QString>

#include <functional>

namespace shell {

// A file's path in a folder (one separator between them).
QString FolderFile(const QString& folder, const QString& name);

// Numbered copy names: the stem is the name before its last dot (the whole name when
// it has none), less a "(d)" or "(dd)" suffix when the stem has four characters or
// more; the copy is stem(n) followed by the rest of the name.
//   photo.jpg -> photo(0).jpg; photo(12).jpg -> photo(0).jpg;
//   photo(123).jpg -> photo(123)(0).jpg; (1).jpg -> (1)(0).jpg; img.jpeg -> img(0).jpeg;
//   notes -> notes(0)
struct CopyStem {
  QString stem, extension;
  QString Numbered(int n) const;
};
CopyStem CopyStemOf(const QString& name);
constexpr int kLastCopyNumber = 32767;
// The first number from 0 whose name is not taken; -1 when all up to kLastCopyNumber are.
int FreeCopyNumber(const CopyStem& c, const std::function<bool(const QString& name)>& taken);

// What a typed new name does: Keep (empty or the same name: nothing happens),
// Refused (a forbidden character, "." or "..", a control character: asked again),
// Exists (a file or folder of that name is there: asked again), Rename.
enum class NewNameCheck { Keep, Refused, Exists, Rename };
NewNameCheck CheckNewName(const QString& answer, const QString& current,
                          const std::function<bool(const QString& name)>& exists);

// The menu's commands. Each does nothing without a selected thumbnail or a folder.
void mnuCopyFigure_Click();
void mnuEditFigure_Click();
void mnuRenmFig_Click();
void mnuDelFig_Click();
void mnuRotate1_Click();  // a quarter turn clockwise ("rotate right")
void mnuRotate2_Click();  // a quarter turn counter-clockwise ("rotate left")

}  // namespace shell
