/*
 * Maps each Failure to its key in the language file's modGlobal section and fills that key's
 * placeholders with the given values. The result is shown in a critical box titled with the
 * program's name.
 */
#include "app/failure_texts.h"

#include <utility>

#include "app/text_table.h"
#include "platform/prompts.h"

QString FailureText(Failure what, const QStringList& values) {
  static const std::pair<Failure, const char*> kKeys[] = {
      {Failure::LoadPicture, "ErrLoadPicture"},   {Failure::LoadImageFile, "ErrLoadImageFile"},
      {Failure::SaveJPEG, "ErrSaveJPEG"},         {Failure::SaveDOM, "ErrSaveDOM"},
      {Failure::WriteFile, "ErrWriteFile"},       {Failure::CopyFile, "ErrCopyFile"},
      {Failure::CopyFileTo, "ErrCopyFileTo"},     {Failure::RenameFileTo, "ErrRenameFileTo"},
      {Failure::DeleteFile, "ErrDeleteFile"},     {Failure::CreateFolder, "ErrCreateFolder"},
      {Failure::DeleteFolder, "ErrDeleteFolder"}, {Failure::LoadOptionButton, "ErrLoadOptionButton"},
      {Failure::LoadBox, "ErrLoadBox"},           {Failure::LoadImageBox, "ErrLoadImageBox"},
  };
  const QString section = QStringLiteral("modGlobal");
  QString text;
  // Each of the 14 Failure values has exactly one key here. A value without a key would leave the
  // text empty.
  for (const auto& [failure, key] : kKeys)
    if (failure == what) text = GetFromINI(section, QString::fromLatin1(key), values);
  // The three control-loading failures get the advice to free resources on a line of its own after
  // the main text.
  if (what == Failure::LoadOptionButton || what == Failure::LoadBox || what == Failure::LoadImageBox)
    text += QStringLiteral("\r\n") + GetFromINI(section, QStringLiteral("ErrFreeResources"));
  return text;
}

void ShowFailure(Failure what, const QStringList& values) {
  vb::MsgBox(FailureText(what, values), vb::vbCritical, Texts().AppName);
}
