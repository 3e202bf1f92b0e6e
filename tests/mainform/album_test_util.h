#pragma once
// A clean album state for each test: a fresh albums folder, default upward calls, no
// open album, and a recorder of reported run-time errors.

#include <QDir>
#include <QString>
#include <QStringList>

#include "album/album_create.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/app_reset.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "mainform/album_answers.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace albumtest {

inline QStringList& Reported() {
  static QStringList r;
  return r;
}

// Resets the app area's and the album's state; the albums folder is a new empty folder.
inline QString FreshAlbumState(const QString& name) {
  ResetAppState();
  album::ResetAlbumState();
  Reported().clear();
  vb::SetErrorReporter([](const vb::VbError&, const QString& proc, int line) {
    Reported() << proc + ":" + QString::number(line);
  });
  // The boxes' texts: a small language file and the few table texts the album uses.
  testenv::CopyFixture("album/Text.ini", testenv::ProgramFolder() + "/Text.ini");
  Texts().AppName = "Album Test";
  Texts().LanguageCode = "en";
  Texts().PartnerCode = "test";
  Texts().modGlobal_sChanged = "(changed)";
  Texts().modGlobal_sPage = "Page";
  vb::SetDefaultTitle(Texts().AppName);
  static int serial = 0;
  const QString dir = testenv::NewDir(name + QString::number(++serial)) + "/";
  album::Album().AlbumsDir = dir;
  return dir;
}

// Makes and saves a new album of the product; returns its path.
inline QString MakeAlbum(const QString& name, const QString& code, const QString& cover = "P") {
  album::Album().PageType = code;
  album::Album().CoverType = cover;
  album::Album().StartMonth = "3";
  album::Album().StartYear = "2027";
  std::shared_ptr<vb::HeldFolder> folder;
  if (!mainform::CreateAlbumFolder(name, &folder) || !mainform::CreateAlbum(name, folder, {}).created)
    return {};
  return album::AlbumPath();
}

}  // namespace albumtest
