/*
 * Turns album-layer answers (album::Answer, a Said reason with values) into messages for the user.
 * Each wrapper calls the album function of the same name and passes its answer to Refused, which
 * shows any message. SaveAlbum, WriteAlbumFile, the DOM calls and CreateAlbumFolder return true
 * when the call went through. CheckAlbumSize, CheckCRC, CheckOldVersion and RefuseWhileEditorOpen
 * return true when refused. LoadAlbum and CreateAlbum return their whole outcome after showing its
 * message.
 */
#include "mainform/album_answers.h"

#include <QWidget>

#include "album/album_state.h"
#include "app/error_reporter.h"
#include "app/failure_texts.h"
#include "app/text_table.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace mainform {
namespace {

using album::AppNameText;
using album::IniText;
using album::Said;

// A message box's text and icon style, critical unless a case chooses otherwise.
struct Box {
  QString text;
  int style = vb::vbCritical;
};

Box BoxOf(const album::Answer& a) {
  const QString f = QStringLiteral("frmBrenvix"), g = QStringLiteral("modGlobal");
  // values.value(0) gives an empty string when the answer carries no values.
  const QString first = a.values.value(0);
  switch (a.said) {
    case Said::AlbumTooLarge:
      return {first + QLatin1Char(' ') + IniText(f, QStringLiteral("AlbumTooLarge"))};
    case Said::ChangedOutside:
      return {first + QLatin1Char(' ') + IniText(f, QStringLiteral("CheckCRC1")) + QLatin1Char('\n') +
              IniText(f, QStringLiteral("CheckCRC2"))};
    case Said::NotSaved:
      return {first + QLatin1Char(' ') + IniText(f, QStringLiteral("NotSaved"))};
    case Said::OldVersion:
      return {IniText(g, QStringLiteral("CheckVersion1")) + QLatin1Char(' ') + first + QLatin1Char(' ') +
              IniText(g, QStringLiteral("CheckVersion2")) + kProgramVersion + QStringLiteral(").")};
    case Said::NotNamedLikeFolder:
      // These two texts take all the answer's values as arguments, not only the first.
      return {GetFromINI(f, QStringLiteral("NotNamedLikeFolder"), a.values)};
    case Said::UnknownProduct:
      return {GetFromINI(f, QStringLiteral("UnknownProduct"), a.values)};
    case Said::Damaged:
      return {album::AlbumRefusalText(a.refusal)};
    case Said::ParseError:
      return {album::ParseErrorText(a.parse)};
    case Said::NameEmpty:
      return {IniText(g, QStringLiteral("CheckName")), vb::vbExclamation};
    case Said::NameForbidden:
      // The rejected characters are listed on their own line after the text.
      return {IniText(f, QStringLiteral("Rename1")) + QStringLiteral("\n\\ / : * ? \" < > |")};
    case Said::NameSign:
      return {IniText(g, QStringLiteral("CheckSign1")) + QLatin1Char(' ') + first + QLatin1Char(' ') +
                  IniText(g, QStringLiteral("CheckSign2")),
              vb::vbExclamation};
    case Said::AlbumExists:
      return {IniText(g, QStringLiteral("CheckExst")) + QStringLiteral(" '") + first + QStringLiteral("'.")};
    case Said::CloseEditorFirst:
      return {Texts().frmBrenvix_CloseEditorFirst, vb::vbExclamation};
    case Said::EditorInUse:
      return {GetFromINI(QStringLiteral("frmPictureProcessor"), QStringLiteral("EditorInUse")),
              vb::vbInformation};
    // These reasons build no box: Refused handles them before asking for one.
    case Said::Nothing:
    case Said::SaveFailed:
    case Said::FolderLeft:
    case Said::FolderNotMade:
      break;
  }
  return {};
}

// The picture editor in use comes to the front once its message is closed.
void RaiseEditor(const album::Answer& a) {
  // Nothing happens when the window is gone or is not a widget; a minimized editor is restored
  // before it is activated.
  QWidget* window = qobject_cast<QWidget*>(a.window.data());
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->activateWindow();
}

}  // namespace

bool Refused(const album::Answer& a) {
  switch (a.said) {
    case Said::Nothing:
      return false;
    case Said::SaveFailed:
    case Said::FolderLeft:
      // Save failures and a folder left behind are shown as the same failure, with the answer's
      // values as its arguments.
      ShowFailure(Failure::SaveDOM, a.values);
      return true;
    case Said::FolderNotMade:
      ShowFailure(Failure::CreateFolder, a.values);
      return true;
    default:
      break;
  }
  // Every other reason shows a box titled with the application's name.
  const Box box = BoxOf(a);
  vb::MsgBox(box.text, box.style, AppNameText());
  if (a.said == Said::EditorInUse) RaiseEditor(a);
  return true;
}

bool SaveAlbum(const QString& sDst) {
  return !Refused(album::SaveAlbum(sDst));
}

bool WriteAlbumFile(const vb::XmlDoc& doc, const QString& path, album::AlbumFolderOwner& folder) {
  return !Refused(album::WriteAlbumFile(doc, path, folder));
}

bool DOMLoad(vb::XmlDoc& doc, const QString& path) {
  return !Refused(album::DOMLoad(doc, path));
}

bool DOMLoadXML(vb::XmlDoc& doc, const QString& xml) {
  return !Refused(album::DOMLoadXML(doc, xml));
}

bool DOMSave(const vb::XmlDoc& doc, const QString& path, QByteArray* written) {
  return !Refused(album::DOMSave(doc, path, written));
}

bool CreateAlbumFolder(const QString& name, std::shared_ptr<vb::HeldFolder>* held) {
  return !Refused(album::CreateAlbumFolder(name, held));
}

// The reply is logged, then shown as a parse error at the refused line and column; the caller gets
// no result.
void ReplyNotRead(const QString& procedure, const QByteArray& reply, const vb::StrictXmlRefusal& refusal) {
  LogRefusedReply(procedure, refusal);
  album::Answer notXml = album::Say(Said::ParseError);
  notXml.parse = vb::RefusedXmlError(reply, refusal.line, refusal.column, refusal.what);
  Refused(notXml);
}

// True means refused, the opposite of the save and load wrappers.
bool CheckAlbumSize(const QString& sFile) {
  return Refused(album::CheckAlbumSize(sFile));
}

bool CheckCRC(const QString& sFile) {
  return Refused(album::CheckCRC(sFile));
}

bool CheckOldVersion(const vb::XmlDoc& doc) {
  return Refused(album::CheckOldVersion(doc));
}

bool RefuseWhileEditorOpen(album::Gate gate) {
  return Refused(album::RefuseWhileEditorOpen(gate));
}

album::LoadOutcome LoadAlbum(const QString& sSrc, const album::ShapeCheck& checkShape) {
  album::LoadOutcome outcome = album::LoadAlbum(sSrc, checkShape);
  // The message is shown here; callers still read the answer in the returned outcome.
  Refused(outcome.answer);
  return outcome;
}

album::CreateOutcome CreateAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder,
                                 const QString& lastMap, const std::function<void()>& dressPages) {
  album::CreateOutcome made = album::CreateAlbum(name, std::move(folder), lastMap, dressPages);
  Refused(made.answer);
  return made;
}

QString AskAlbumFile() {
  vb::Trap trap(QStringLiteral("frmBrenvix:OpenAlbum"));
  QString path;
  // If the dialog step fails, path stays empty. Only .aml files are offered, starting in the
  // albums folder.
  trap(1, [&] {
    path = vb::prompts().OpenFile(IniText(QStringLiteral("frmBrenvix"), QStringLiteral("Open")),
                                  album::Album().AlbumsDir,
                                  IniText(QStringLiteral("frmBrenvix"), QStringLiteral("OpenFilter")) +
                                      QStringLiteral(" (*.aml)|*.aml"));
  });
  // The name and albums folder are taken from the path by LoadAlbum, and only once
  // the album has passed every check.
  return path;
}

bool AskEmptyLeafs(int count) {
  // No empty leaves means nothing to ask.
  if (count <= 0) return true;
  const QString g = QStringLiteral("modGlobal");
  const QString text = IniText(g, QStringLiteral("CheckEmptyLeafs1a")) + QLatin1Char(' ') +
                       QString::number(count) + QLatin1Char(' ') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs1b")) + QLatin1Char('\n') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs2")) + QLatin1Char('\n') +
                       IniText(g, QStringLiteral("CheckEmptyLeafs3"));
  // Only an explicit No stops; any other answer goes on.
  return vb::MsgBox(text, vb::vbYesNo, IniText(g, QStringLiteral("CheckEmptyLeafsTitle"))) != vb::vbNo;
}

}  // namespace mainform
