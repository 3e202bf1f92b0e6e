#pragma once
// The shown main window with a page shown large and a folder of pictures in the browser,
// for the tests of the picture editor: thumbnails dragged onto boxes with real mouse
// events, and clicks on the editor's buttons.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include "album/album_state.h"
#include "overview/overview_test_util.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/shown_main_window.h"

class PictureEditorWindow : public ::testing::Test {
 protected:
  void SetUp() override { Show({}); }
  // The main window shown in English or the language `lang`, with a fresh folder of pictures.
  void Show(const QString& lang) {
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800}, lang);
    pics_ = testenv::NewDir("pics" + QString::number(++serial_));
  }
  void TearDown() override { CloseShownMainWindow(); }
  // The fixture album with page 1 shown large; box 2 is empty without a border, box 3
  // empty with a border of 2 pixels.
  void OpenPageOne(const QString& album = "TwoSidedA4") {
    file_ = ovtest::FixtureAlbum(album);
    ShowPageLarge(file_);
  }
  shell::ThumbListControl* ShowPictures() {
    auto& w = shell::MainWindow();
    qobject_cast<imaging::FolderTree*>(w.FT1)->SetSelectedFolder(pics_);
    shell::Browser().FT1_FolderClick();
    return dynamic_cast<shell::ThumbListControl*>(w.IkThumb1);
  }
  // Drags the thumbnail `index` onto box i (its turned view when `turned`) with real
  // mouse events on the window.
  void DragOntoBox(int index, int i, bool turned = false) {
    DragOnto(index,
             turned ? static_cast<vb::Control&>(ovtest::M().picPageRot(i)) : ovtest::M().frmPicPage(i));
  }
  void DragOnto(int index, vb::Control& target) {
    auto& w = shell::MainWindow();
    auto* list = ShowPictures();
    ASSERT_TRUE(list);
    ASSERT_GE(list->Count(), index);
    list->Select(index);  // scrolled into view, as the user would
    const QPoint from = list->viewport()->mapTo(&w, list->CellRect(index).center());
    ASSERT_TRUE(target.Visible());
    const QPoint to = target.Widget() ? target.Widget()->mapTo(&w, target.Widget()->rect().center())
                                      : target.Container()->mapTo(&w, target.PixelRect().center());
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.windowHandle(), (from + to) / 2);
    QTest::mouseMove(w.windowHandle(), to);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
  }
  void Click(vb::CommandButton* b) {
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
  }
  // Ctrl+S on the main window, made the active window first.
  void CtrlS() {
    auto& w = shell::MainWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
  vb::XmlNode Box(int page, int k) {
    return album::Album().oDOM.root().child(page - 1).children("PICTURE")[k - 1];
  }
  QString AlbumDir() const { return QFileInfo(file_).absolutePath() + "/"; }

  static inline int serial_ = 0;
  QString file_, pics_;
  vb::ScopedScriptedPrompts prompts_;
};
