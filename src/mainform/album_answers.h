#pragma once
// The album's answers shown to the user: the one place that turns an album::Answer
// into its message box (text, title, buttons and icon in the user's language), and the
// album's checks and writers as every command calls them, each showing its answer.
// It lives here, the lowest area above the album, so that every area that asks the
// album (styles, overview, the subsystems, the shell) can reach it.

#include <QByteArray>
#include <QString>

#include "album/album_create.h"
#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/editor_gate.h"
#include "platform/xml_strict.h"

namespace mainform {

// Shows the answer's box (nothing for ok) and answers true when it was a refusal.
bool Refused(const album::Answer& answer);

// The album's writers, false (the box shown) when they failed.
bool SaveAlbum(const QString& sDst);
bool WriteAlbumFile(const vb::XmlDoc& doc, const QString& path, album::AlbumFolderOwner& folder);
bool DOMLoad(vb::XmlDoc& doc, const QString& path);
bool DOMLoadXML(vb::XmlDoc& doc, const QString& xml);
bool DOMSave(const vb::XmlDoc& doc, const QString& path, QByteArray* written = nullptr);
bool CreateAlbumFolder(const QString& name, std::shared_ptr<vb::HeldFolder>* held = nullptr);
// A web-service reply that the strict reading refused: the refusal goes into the error
// log under `procedure`, and the parse-error box names the line, the position, the failing
// line's text and the reason.
void ReplyNotRead(const QString& procedure, const QByteArray& reply, const vb::StrictXmlRefusal& refusal);

// The album's checks, true (the box shown) when they refuse.
bool CheckAlbumSize(const QString& sFile);
bool CheckCRC(const QString& sFile);
bool CheckOldVersion(const vb::XmlDoc& doc);
bool RefuseWhileEditorOpen(album::Gate gate = album::Gate::Elements);

// Loading and making an album, their refusal or failure shown.
album::LoadOutcome LoadAlbum(const QString& sSrc, const album::ShapeCheck& checkShape = {});
album::CreateOutcome CreateAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder,
                                 const QString& lastMap, const std::function<void()>& dressPages = {});

// The open dialog: the album file the user chose, "" when cancelled.
QString AskAlbumFile();
// Asks about the empty leaves that stay (none: nothing asked). False = the user declined.
bool AskEmptyLeafs(int left);

}  // namespace mainform
