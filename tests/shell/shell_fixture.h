#pragma once
// A program folder with the supplied data and the English language file, a fresh
// settings store and text table, and a browser opener that records the pages the
// shell opens instead of starting a browser.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <ostream>

#include "album/album_state.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/web_requests.h"
#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/frm_about.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "wiring.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{" << l.join(", ").toStdString() << "}";
}

class ShellTest : public ::testing::Test {
 protected:
  QStringList calls;  // pages opened in the browser ("OpenBrowser <page>"), in order

  void SetUp() override {
    calls.clear();
    for (const char* f : {"icon32.ico", "Logo.bmp", "Styles.xml", "Buttons", "Quickstart", "Images"})
      testenv::CopyData(f);
    QFile::remove(vb::ProgramFile("Styles2.xml"));
    WriteLanguageFile("studio", "");
    QFile::remove(vb::SettingsFilePath("Album Studio"));
    QFile::remove(vb::SettingsFilePath("Album Studio Home"));
    ResetProgramState();
    WireProgram();
    SetBrowserOpener([this](const QString& page) {
      calls << "OpenBrowser " + page;
      return 42;  // started
    });
  }

  void TearDown() override {
    shell::DestroyMainWindow();
    shell::UnloadAbout();
    ResetUpCalls();
    SetBrowserOpener({});
  }

  // The English language file with another partner and web-service address.
  void WriteLanguageFile(const QString& partner, const QString& webService) {
    QByteArray text = testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.en.ini");
    text.replace("sPartner=studio", "sPartner=" + partner.toUtf8());
    text.replace("sWebService=http://127.0.0.1:8765/php/brenvix.php", "sWebService=" + webService.toUtf8());
    testenv::WriteFile(vb::ProgramFile("Text.ini"), text);
    vb::ClearIniCache();
  }

  shell::frmBrenvix& Start() {
    shell::frmBrenvix& w = shell::MainWindow();
    w.Form_Load();
    return w;
  }

  // An open album with unsaved changes, in its own folder where it can be saved.
  void OpenChangedAlbum(const QString& name = "Holiday") {
    album::AlbumState& a = album::Album();
    a.AlbumName = name;
    a.AlbumHome = a.AlbumsDir = testenv::Home() + "/Documents/My Albums/";
    a.AlbumSaved = false;
    if (!a.oDOM.root()) a.oDOM.createRoot("ALBUM");
    QDir().mkpath(a.AlbumsDir + name);
    QFile::remove(AlbumFile(name));
    // Held as an open holds it.
    a.Folder = album::AlbumFolderOwner(
        std::make_shared<const vb::HeldFolder>(a.AlbumsDir + name, vb::HeldFolder::Link::kFollow));
  }
  // Where the album `name` is saved, and whether it was.
  static QString AlbumFile(const QString& name = "Holiday") {
    return testenv::Home() + "/Documents/My Albums/" + name + "/" + name + ".aml";
  }
  static bool Saved(const QString& name = "Holiday") { return QFileInfo(AlbumFile(name)).isFile(); }
  // The open album's document emptied: a save refuses it with an error box naming the file.
  static void MakeSaveFail() { album::Album().oDOM.clear(); }

  // The windows shown modally so far, by name; the scripted prompts cancel each one.
  static QStringList Modals(vb::ScriptedPrompts& p) {
    QStringList names;
    for (const vb::ShownPrompt& s : p.Shown("Modal")) names << s.text;
    return names;
  }
};
