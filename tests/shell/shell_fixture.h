#pragma once
// A program folder with the supplied data and the English language file, a fresh
// settings store and text table, and upward calls that record what the shell asks
// of subsystems not under test.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <ostream>

#include "album/album_state.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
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
  QStringList calls;  // slots called, in order

  void SetUp() override {
    calls.clear();
    for (const char* f : {"icon32.ico", "Logo.bmp", "Styles.xml", "Buttons", "Quickstart"})
      testenv::CopyData(f);
    QFile::remove(vb::ProgramFile("Styles2.xml"));
    WriteLanguageFile("studio", "");
    QFile::remove(vb::SettingsFilePath("Album Studio"));
    QFile::remove(vb::SettingsFilePath("Album Studio Home"));
    ResetProgramState();
    WireProgram();
    auto& h = Up();
    h.CheckInternet = [] { return true; };
    h.OpenBrowser = [this](const QString& u) { calls << "OpenBrowser " + u; };
    h.ShowWizard = [this] { calls << "ShowWizard"; };
    h.ShowSample = [this] { calls << "ShowSample"; };
    h.ShowNew1 = [this] { calls << "ShowNew1"; };
    h.OpenAlbum = [this] { calls << "OpenAlbum"; };
    h.ShowOrderInternet = [this] { calls << "ShowOrderInternet"; };
    h.ShowOrderCD = [this] { calls << "ShowOrderCD"; };
    h.CheckEmptyLeafs = [this] { return checkEmptyLeafs; };
    h.SaveAlbum = [this](const QString& p) {
      calls << "SaveAlbum " + p;
      if (saveSucceeds) album::Album().AlbumSaved = true;
      return saveSucceeds;
    };
  }

  void TearDown() override {
    shell::DestroyMainWindow();
    shell::UnloadAbout();
    ResetUpCalls();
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

  // An open album with unsaved changes.
  void OpenChangedAlbum(const QString& name = "Holiday") {
    album::Album().AlbumName = name;
    album::Album().AlbumsDir = testenv::Home() + "/Documents/My Albums/";
    album::Album().AlbumSaved = false;
  }

  bool saveSucceeds = true;
  bool checkEmptyLeafs = true;
};
