#pragma once
// The boxes of operations that failed (a file that cannot be loaded, saved, copied,
// renamed or deleted, a folder that cannot be made, a control that cannot be loaded),
// in the program's language. Each message is one text of the language file with its
// values as placeholders, shared by every place that reports that failure.

#include <QString>
#include <QStringList>

enum class Failure {
  LoadPicture,    // %1 the picture's path
  LoadImageFile,  // %1 the file's path
  SaveJPEG,       // %1 the file's path
  SaveDOM,        // %1 the file's path
  WriteFile,      // %1 the file's path
  CopyFile,       // %1 the file's path
  CopyFileTo,     // %1 the file's path, %2 the copy's path
  RenameFileTo,   // %1 the file's path, %2 the new path
  DeleteFile,     // %1 the file's path
  CreateFolder,   // %1 the folder's path
  DeleteFolder,   // %1 the folder's path
  // Controls that could not be made, with the advice to free memory: %1 the page number.
  LoadOptionButton,
  LoadBox,
  LoadImageBox,
};

// The failure's text with `values` filled in.
QString FailureText(Failure what, const QStringList& values);
// Shows it in a critical box with OK, titled with the program's name.
void ShowFailure(Failure what, const QStringList& values);
