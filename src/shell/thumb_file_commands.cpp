/*
 * Runs the thumbnail popup's file commands on the picture selected in the browser: copy under a
 * free numbered name, edit, rename, delete, and quarter turns. Each command reads the folder and
 * file name once through Selected and does nothing when either is empty. All commands but edit
 * then reload the list with CreatePicThumbs. The naming rules live in CopyStemOf, FreeCopyNumber
 * and CheckNewName, which take their file tests as callbacks.
 */
#include "shell/thumb_file_commands.h"

#include <QFileInfo>
#include <QImage>
#include <QTransform>

#include "album/album_rules.h"
#include "app/failure_texts.h"
#include "app/text_table.h"
#include "picture/frm_picture_processor.h"
#include "platform/forms/busy.h"
#include "platform/fs_util.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/file_commands.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

// JPEG quality passed to SaveJpeg for a turned picture.
constexpr int kTurnQuality = 95;

// The folder shown and the selected file's name, read once when a command starts;
// both "" when either is missing.
struct Selection {
  QString folder, name;
  bool Empty() const { return folder.isEmpty() || name.isEmpty(); }
  QString Path() const { return FolderFile(folder, name); }
};

Selection Selected() {
  const PictureBrowser& b = Browser();
  Selection s;
  if (b.FT1) s.folder = b.FT1->SelectedFolder();
  if (b.IkThumb1) s.name = b.IkThumb1->SelectedFile();
  if (s.Empty()) return {};
  return s;
}

void Refuse(const QString& text) {
  vb::prompts().MsgBox(text, vb::vbCritical | vb::vbOKOnly, AppName());
}

bool IsDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Turns the picture by degrees and writes it as JPEG over the same path; Qt's positive angles turn
// clockwise on screen.
void QuarterTurn(const QString& proc, int degrees) {
  const Selection s = Selected();
  if (s.Empty()) return;
  vb::Trap t(proc);
  const QString path = s.Path();
  vb::BusyScope busy;
  QImage picture;
  // Loaded upright, so that the EXIF orientation is turned with the pixels; the new
  // file has no orientation tag and shows as turned.
  t(2, [&] {
    picture = imaging::LoadPicture(path);
    if (picture.isNull()) ShowFailure(Failure::LoadImageFile, {path});
  });
  // Nothing is written after a failed load; the file is replaced only once the new
  // one is complete.
  t(3, [&] {
    if (picture.isNull()) return;
    const QImage turned = picture.transformed(QTransform().rotate(degrees));
    if (!imaging::SaveJpeg(turned, path, kTurnQuality)) ShowFailure(Failure::SaveJPEG, {path});
  });
  // The list is reloaded even after a failed load or save.
  t(5, [&] { Browser().CreatePicThumbs(s.folder); });
}

}  // namespace

QString FolderFile(const QString& folder, const QString& name) {
  // Example: "pics/" with "a.jpg" gives "pics/a.jpg"; without the trailing slash one is added.
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString CopyStem::Numbered(int n) const {
  // Example: stem "beach", extension ".jpg" and n 2 give "beach(2).jpg"; n 0 gives "beach(0).jpg".
  return stem + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension;
}

CopyStem CopyStemOf(const QString& name) {
  // Splits at the last dot; a name without a dot has an empty extension.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  CopyStem c{dot < 0 ? name : name.left(dot), dot < 0 ? QString() : name.mid(dot)};
  const QString& s = c.stem;
  const qsizetype l = s.size();
  // Strips a trailing copy number of one or two digits in parentheses, so copying a copy numbers
  // from the base name: "beach(12)" gives "beach", while "beach(123)" and the three-character
  // "(1)" stay as they are.
  if (l >= 4 && s[l - 1] == QLatin1Char(')')) {
    if (s[l - 3] == QLatin1Char('(') && IsDigit(s[l - 2]))
      c.stem.chop(3);
    else if (s[l - 4] == QLatin1Char('(') && IsDigit(s[l - 3]) && IsDigit(s[l - 2]))
      c.stem.chop(4);
  }
  return c;
}

int FreeCopyNumber(const CopyStem& c, const std::function<bool(const QString& name)>& taken) {
  // Tries 0 up to kLastCopyNumber in order and returns the first number that taken reports free,
  // or -1 when every number is taken.
  for (int n = 0; n <= kLastCopyNumber; ++n)
    if (!taken(c.Numbered(n))) return n;
  return -1;
}

NewNameCheck CheckNewName(const QString& answer, const QString& current,
                          const std::function<bool(const QString& name)>& exists) {
  // An empty answer or the unchanged name keeps the file as it is.
  if (answer.isEmpty() || answer == current) return NewNameCheck::Keep;
  // Forbidden characters or a name that is not a plain file name are refused before existence is
  // tested.
  if (HasForbiddenChar(answer) || !album::IsPlainFileName(answer)) return NewNameCheck::Refused;
  return exists(answer) ? NewNameCheck::Exists : NewNameCheck::Rename;
}

void mnuCopyFigure_Click() {
  const Selection s = Selected();
  if (s.Empty()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuCopyFigure_Click"));
  const CopyStem c = CopyStemOf(s.name);
  int n = -1;
  t(2, [&] {
    n = FreeCopyNumber(c, [&](const QString& name) { return vb::FileExists(FolderFile(s.folder, name)); });
  });
  // Without a free number, the kLastCopyNumber name serves only the failure message; step 3 copies
  // nothing.
  const QString target = FolderFile(s.folder, c.Numbered(n < 0 ? kLastCopyNumber : n));
  bool copied = false;
  t(3, [&] {
    if (n < 0) return;
    try {
      // A VbError from the copy leaves copied false, which leads to the copy failure message.
      vb::CopyFile(s.Path(), target, true);
      copied = true;
    } catch (const vb::VbError&) {
    }
  });
  if (!copied) {
    ShowFailure(Failure::CopyFileTo, {s.Path(), target});
    return;
  }
  t(4, [&] { Browser().CreatePicThumbs(s.folder); });
}

void mnuEditFigure_Click() {
  const Selection s = Selected();
  if (s.Empty()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuEditFigure_Click"));
  t(1, [&] { picture::EditPicture(s.Path()); });
}

void mnuRenmFig_Click() {
  const Selection s = Selected();
  if (s.Empty()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuRenmFig_Click"));
  const QString rename1 = GetFromINI(QStringLiteral("frmBrenvix"), QStringLiteral("Rename1"));
  const QString prompt =
      SaveAsPromptText(rename1, GetFromINI(QStringLiteral("frmBrenvix"), QStringLiteral("Rename2")));
  const auto exists = [&](const QString& name) { return QFileInfo::exists(FolderFile(s.folder, name)); };
  // Asks again after each refusal, offering the current name each time, until the answer keeps the
  // file, renames it, or the rename fails.
  for (;;) {
    const QString answer = vb::prompts().InputBox(prompt, AppName(), s.name);
    switch (CheckNewName(answer, s.name, exists)) {
      case NewNameCheck::Keep:
        return;
      case NewNameCheck::Refused:
        Refuse(ForbiddenNameText(rename1));
        continue;
      case NewNameCheck::Exists:
        Refuse(GetFromINI(QStringLiteral("frmBrenvix"), QStringLiteral("FileExists")));
        continue;
      case NewNameCheck::Rename:
        break;
    }
    const QString target = FolderFile(s.folder, answer);
    try {
      // Never replaces a file, also one that appeared since the question.
      vb::MoveFile(s.Path(), target);
    } catch (const vb::VbError&) {
      ShowFailure(Failure::RenameFileTo, {s.Path(), target});
      return;
    }
    t(5, [&] { Browser().CreatePicThumbs(s.folder); });
    return;
  }
}

void mnuDelFig_Click() {
  const Selection s = Selected();
  if (s.Empty()) return;
  vb::Trap t(QStringLiteral("frmBrenvix:mnuDelFig_Click"));
  const QString question = GetFromINI(QStringLiteral("frmBrenvix"), QStringLiteral("mnuDelFig"));
  // Any answer but Yes leaves the file.
  if (vb::prompts().MsgBox(question, vb::vbYesNo, AppName()) != vb::vbYes) return;
  try {
    vb::DeleteFile(s.Path());
  } catch (const vb::VbError&) {
    ShowFailure(Failure::DeleteFile, {s.Path()});
    return;
  }
  t(3, [&] { Browser().CreatePicThumbs(s.folder); });
}

void mnuRotate1_Click() {
  // 90 and -90 degrees are the two directions of a quarter turn through QuarterTurn.
  QuarterTurn(QStringLiteral("frmBrenvix:mnuRotate1_Click"), 90);
}

void mnuRotate2_Click() {
  QuarterTurn(QStringLiteral("frmBrenvix:mnuRotate2_Click"), -90);
}

}  // namespace shell
