#pragma once
// What a check or a writer of the album answers: done, or why not with what its
// message needs. The album says nothing itself; the main form shows the message
// (mainform/album_answers.h).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "album/album_rules.h"
#include "platform/xml_doc.h"

namespace album {

enum class Said {
  Nothing,             // done: nothing to say
  AlbumTooLarge,       // values: the file
  ChangedOutside,      // values: the file (its CRC record differs)
  NotSaved,            // values: the file (its CRC record could not be stored)
  SaveFailed,          // values: the file (the document could not be written)
  FolderLeft,          // values: the file (its path no longer leads to the folder the
                       // command holds: nothing was written there)
  OldVersion,          // values: the file's VERSION
  NotNamedLikeFolder,  // values: the path as given
  UnknownProduct,      // values: the page type, the file
  Damaged,             // refusal: why the file's shape is refused
  ParseError,          // parse: the parser's record
  NameEmpty,           // the new album's name is empty
  NameForbidden,       // the name holds one of \ / : * ? " < > | or a control character,
                       // or starts with a dot
  NameSign,            // values: the sign the name may not hold
  AlbumExists,         // values: the name
  FolderNotMade,       // values: the folder
  CloseEditorFirst,    // an open editor stops the command
  EditorInUse,         // the picture editor is open; window: it, brought to the front
};

struct [[nodiscard]] Answer {
  Said said = Said::Nothing;
  QStringList values;
  AlbumRefusal refusal;
  vb::XmlParseError parse;
  QPointer<QObject> window;

  bool ok() const { return said == Said::Nothing; }
};

inline Answer Say(Said said, QStringList values = {}) {
  Answer a;
  a.said = said;
  a.values = std::move(values);
  return a;
}

}  // namespace album
