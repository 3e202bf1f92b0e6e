// Filling alike text boxes from workbook cells: the collection, the count, boxes that
// changed meanwhile, the Tag, and the window on the fixture workbooks.

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

#include "album/editor_gate.h"
#include "app/error_reporter.h"
#include "app/text_table.h"
#include "common/local_webservice.h"
#include "common/test_env.h"
#include "placement/current_element.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"
#include "platform/workbook.h"
#include "text/text_box.h"
#include "text/text_import.h"
#include "text_fixture.h"

using namespace texttest;

namespace {

const QString kBox =
    "<TEXT LEFT=\"100\" TOP=\"100\" WIDTH=\"5000\" HEIGHT=\"1500\" HALIGN=\"RIGHT\" ROTATION=\"90\">";
const QString kPages =
    "<PAGE NR=\"1\">" + kBox + "Old</TEXT></PAGE><PAGE NR=\"2\"><TEXT LEFT=\"100\" TOP=\"100\" " +
    "WIDTH=\"5000\" HEIGHT=\"1400\">Other</TEXT></PAGE><PAGE NR=\"3\">" + kBox + "</TEXT></PAGE>";

QString Fixture(const QString& name) {
  return QStringLiteral(ALBUM_FIXTURES_DIR "/workbooks/") + name;
}

// The user's gestures on the import window's grid, sent through its window; a key held
// (Shift, Ctrl) is pressed before and released after, and keys reach the grid, which
// has the focus once a cell is clicked.
class Gestures {
 public:
  explicit Gestures(QTableView* grid) : grid_(grid), win_(grid->window()->windowHandle()) {}
  QPoint At(const QModelIndex& cell) const {
    grid_->scrollTo(cell);
    return grid_->viewport()->mapTo(grid_->window(), grid_->visualRect(cell).center());
  }
  QPoint At(int row, int col) const { return At(grid_->model()->index(row, col)); }
  void Hold(Qt::KeyboardModifiers held) {
    held_ = held;
    for (const auto& [key, mod] : kKeys)
      if ((held & mod) && !Gone()) QTest::simulateEvent(win_, true, key, {}, {}, false);
  }
  void LetGo() {
    // As the window system tells it: the key's own modifier is still set on its release.
    for (const auto& [key, mod] : kKeys)
      if ((held_ & mod) && !Gone()) QTest::simulateEvent(win_, false, key, held_, {}, false);
    held_ = {};
    QCoreApplication::processEvents();
  }
  void Click(const QModelIndex& cell) {
    if (Gone()) return;
    if (oneTurn_) {
      const QPoint at = At(cell);
      for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;  // no double click
        qt_handleMouseEvent(win_, at, win_->mapToGlobal(at),
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                            type, held_, QTest::lastMouseTimestamp);
      }
      return;
    }
    QTest::mouseClick(win_, Qt::LeftButton, held_, At(cell));
    QCoreApplication::processEvents();
  }
  void Click(int row, int col) {
    if (!Gone()) Click(grid_->model()->index(row, col));
  }
  void RightClick(int row, int col) {
    if (Gone()) return;
    QTest::mouseClick(win_, Qt::RightButton, held_, At(row, col));
    QCoreApplication::processEvents();
  }
  // A fill on the way closes the window: the rest of the drag is not sent.
  void Drag(int row0, int col0, int row1, int col1) {
    if (Gone()) return;
    const QPoint from = At(row0, col0), to = At(row1, col1);
    QTest::mousePress(win_, Qt::LeftButton, held_, from);
    if (!Gone()) QTest::mouseMove(win_, (from + to) / 2);
    if (!Gone()) QTest::mouseMove(win_, to);
    if (!Gone()) QTest::mouseRelease(win_, Qt::LeftButton, held_, to);
    QCoreApplication::processEvents();
  }
  // A click on a column's or a row's header, or on the corner button between them.
  void Header(Qt::Orientation o, int section) {
    if (Gone()) return;
    QHeaderView* h = o == Qt::Horizontal ? grid_->horizontalHeader() : grid_->verticalHeader();
    const int along = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    const QPoint at = o == Qt::Horizontal ? QPoint(along, h->height() / 2) : QPoint(h->width() / 2, along);
    QTest::mouseClick(win_, Qt::LeftButton, held_, h->viewport()->mapTo(grid_->window(), at));
    QCoreApplication::processEvents();
  }
  void Corner() {
    if (Gone()) return;
    auto* corner = grid_->findChild<QAbstractButton*>();
    ASSERT_TRUE(corner);
    QTest::mouseClick(win_, Qt::LeftButton, held_, corner->mapTo(grid_->window(), corner->rect().center()));
    QCoreApplication::processEvents();
  }
  void Key(Qt::Key key) {
    if (Gone()) return;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    if (oneTurn_) {
      qt_handleKeyEvent(win_, QEvent::KeyPress, key, held_, text);
      qt_handleKeyEvent(win_, QEvent::KeyRelease, key, held_, text);
      return;
    }
    QTest::simulateEvent(win_, true, key, held_, text, false);
    QTest::simulateEvent(win_, false, key, held_, text, false);
    QCoreApplication::processEvents();
  }
  // The clicks and keys of `gestures` reach the window one after the other without the
  // event loop running in between, as when the user is quicker than the program; the
  // loop runs once they are all in.
  void InOneTurn(const std::function<void(Gestures&)>& gestures) {
    oneTurn_ = true;
    gestures(*this);
    oneTurn_ = false;
    QCoreApplication::processEvents();
  }

 private:
  bool Gone() const { return !grid_ || !win_; }
  static constexpr std::pair<Qt::Key, Qt::KeyboardModifier> kKeys[] = {
      {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier}};
  // Gone once a fill closed the window: the gestures then send nothing.
  QPointer<QTableView> grid_;
  QPointer<QWindow> win_;
  Qt::KeyboardModifiers held_;
  bool oneTurn_ = false;
};

// Clicks a cell of the import window's grid with the keys held.
void ClickCell(QTableView* grid, const QModelIndex& cell, Qt::KeyboardModifiers held = {}) {
  Gestures g(grid);
  g.Hold(held);
  g.Click(cell);
  g.LetGo();
}
void ClickCell(QTableView* grid, int row, int col, Qt::KeyboardModifiers held = {}) {
  ClickCell(grid, grid->model()->index(row, col), held);
}

class TextImport : public TextBoxes {
 protected:
  void SetUp() override { OpenXml(kPages); }
  void TearDown() override { text::CloseImportWindow(); }
  // Imports into the first page's box from a fixture workbook; the window's grid, null
  // where none shows.
  QTableView* OpenImport(const QString& workbook) {
    placement::Cur().CurTxtIndex = Slot(1, 1);
    prompts_->AnswerText(Fixture(workbook));
    prompts_->AnswerMsgBox(vb::vbOK);
    text::mnuImportText_Click();
    QTableView* grid = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* tabs = w->findChild<QTabWidget*>(); tabs && w->isVisible())
        grid = qobject_cast<QTableView*>(tabs->currentWidget());
    return grid;
  }
};

TEST_F(TextImport, FillsTheAlikeBoxesInPageOrder) {
  const text::ImportTarget target = text::CollectImportSlots(Slot(3, 1));
  EXPECT_EQ(target.ImportSlots, (std::vector<int>{Slot(1, 1), Slot(3, 1)}));
  EXPECT_EQ(text::FillImport(target, {"only one"}), text::FillResult::WrongCount);
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_EQ(text::FillImport(target, {"", "two\nlines"}), text::FillResult::Filled);
  // An empty cell empties its box; a lone line feed is stored as it is.
  EXPECT_EQ(Text(1, 1).text(), "");
  EXPECT_TRUE(M().frmTxtPage.IsLoaded(Slot(1, 1)));
  EXPECT_EQ(Text(3, 1).text(), "two\nlines");
  EXPECT_EQ(Text(3, 1).attr("FONT"), "Times New Roman");
  EXPECT_EQ(Text(3, 1).attr("COLOR"), "0000FF");
  // The Tag keeps alignment and angle and holds the new text.
  ASSERT_TRUE(M().txtPage.IsLoaded(Slot(3, 1)));
  EXPECT_EQ(M().txtPage[Slot(3, 1)].Tag(), "RIGHT|90#two\nlines");
  EXPECT_EQ(M().frmTxtPage[Slot(1, 1)].Tag(), "RIGHT|90#");
}

TEST_F(TextImport, BoxesThatChangedAreNotFilled) {
  const text::ImportTarget target = text::CollectImportSlots(Slot(1, 1));
  Text(3, 1).setAttr("LEFT", "200");  // moved meanwhile
  EXPECT_EQ(text::FillImport(target, {"a", "b"}), text::FillResult::BoxesChanged);
  album::Album().oDOM.root().child(2).removeChild(Text(3, 1));  // gone
  EXPECT_EQ(text::FillImport(target, {"a", "b"}), text::FillResult::BoxesChanged);
  EXPECT_EQ(Text(1, 1).text(), "Old");
}

TEST_F(TextImport, WindowFillsOnAFinishedSelectionInEachFormat) {
  for (const char* name : {"days.xls", "days.xlsx", "days.ods"}) {
    OpenXml(kPages);
    QTableView* grid = OpenImport(name);
    ASSERT_TRUE(album::EditorOpen(album::Editor::Import)) << name;
    ASSERT_TRUE(grid);
    // The grid spans the cells that hold values.
    EXPECT_EQ(grid->model()->rowCount(), 3) << name;
    EXPECT_EQ(grid->model()->columnCount(), 4) << name;
    // Three cells: no fill, the window waits.
    ClickCell(grid, 0, 0);
    ClickCell(grid, 2, 0, Qt::ShiftModifier);
    EXPECT_EQ(Text(1, 1).text(), "Old") << name;
    EXPECT_TRUE(album::EditorOpen(album::Editor::Import)) << name;
    ClickCell(grid, 0, 0);
    ClickCell(grid, 0, 1, Qt::ShiftModifier);  // A1, B1: row by row
    EXPECT_EQ(Text(1, 1).text(), "Monday") << name;
    EXPECT_EQ(Text(3, 1).text(), "Tuesday") << name;
    EXPECT_FALSE(album::EditorOpen(album::Editor::Import)) << name;
  }
}

// Every change of the selection is judged: as many cells as boxes fill them at the step
// that makes them, with Shift or Ctrl still held, also when further steps reach the
// window before the event loop runs. A change made with a mouse button down is judged
// once the grid has taken the release in, so a drag that passes over as many cells fills
// nothing. A selection made with a row's or a column's header or the corner button, or
// extended from one, fills nothing, even where the used range has as many cells there; a
// selection begun afresh (a click on a cell, or a key that moves to one, without Shift or
// Ctrl) fills again, also where it leaves the selection as it was: as the click is let go
// or as the key moves, once. A right-click on a cell of a selection keeps it as it was
// made.
TEST_F(TextImport, OnlyASelectionOfAsManyCellsAsBoxesFills) {
  using G = Gestures;
  constexpr auto kShift = Qt::ShiftModifier;
  constexpr auto kCtrl = Qt::ControlModifier;
  constexpr auto kColumn = Qt::Horizontal;
  constexpr auto kRow = Qt::Vertical;
  struct Case {
    const char* name;
    int boxes;
    std::function<void(G&)> select;
    QStringList filled;  // the first boxes' texts; none: nothing filled, the window waits
    const char* workbook = "days.xls";
  };
  // The same gestures fill two boxes at their second step and three at their third.
  const auto shiftDownTwice = [](G& g) {
    g.Click(0, 0);
    g.Hold(kShift);
    g.Key(Qt::Key_Down);
    g.Key(Qt::Key_Down);
  };
  const auto ctrlThreeClicks = [](G& g) {
    g.Hold(kCtrl);
    g.Click(0, 0);
    g.Click(0, 1);
    g.Click(2, 0);
  };
  // A column's header, then Ctrl and clicks taking two of its cells out.
  const auto columnLessTwo = [](G& g, int row1, int row2) {
    g.Header(kColumn, 0);
    g.Hold(kCtrl);
    g.Click(row1, 0);
    g.Click(row2, 0);
    g.LetGo();
  };
  const Case cases[] = {
      {"a click on one cell", 2, [](G& g) { g.Click(1, 1); }, {}},
      {"a drag over one cell", 2, [](G& g) { g.Drag(1, 0, 1, 0); }, {}},
      {"a drag over three cells", 2, [](G& g) { g.Drag(0, 0, 2, 0); }, {}},
      {"a drag over two cells", 2, [](G& g) { g.Drag(0, 0, 0, 1); }, {"Monday", "Tuesday"}},
      {"Shift and Down",
       2,
       [](G& g) {
         g.Click(0, 0);
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
       },
       {"Monday", "3"}},
      {"Shift and Down twice", 2, shiftDownTwice, {"Monday", "3"}},
      {"Shift and Down and Up",
       2,
       [](G& g) {
         g.Click(0, 0);
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
         g.Key(Qt::Key_Up);
       },
       {"Monday", "3"}},
      {"Ctrl and a click",
       2,
       [](G& g) {
         g.Click(0, 0);
         g.Hold(kCtrl);
         g.Click(1, 1);
       },
       {"Monday", "two\nlines"}},
      {"Ctrl and two clicks", 2, ctrlThreeClicks, {"Monday", "Tuesday"}},
      {"Shift and Down twice in one turn of the event loop",
       2,
       [](G& g) {
         g.Click(0, 0);
         g.Hold(kShift);
         g.InOneTurn([](G& g) {
           g.Key(Qt::Key_Down);
           g.Key(Qt::Key_Down);
         });
       },
       {"Monday", "3"}},
      {"Ctrl and two clicks in one turn of the event loop",
       2,
       [](G& g) {
         g.Hold(kCtrl);
         g.InOneTurn([](G& g) {
           g.Click(0, 0);
           g.Click(0, 1);
           g.Click(2, 0);
         });
       },
       {"Monday", "Tuesday"}},
      {"Ctrl and a click on the selected cell",
       2,
       [](G& g) {
         g.Click(0, 0);
         g.Hold(kCtrl);
         g.Click(0, 0);  // taken out: none left
         g.Click(1, 1);
       },
       {}},
      {"a column's header and Ctrl and a click on one of its cells",
       2,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Hold(kCtrl);
         g.Click(1, 0);  // taken out: two left
       },
       {}},
      {"a column's header, Ctrl and clicks taking two of its cells out, then Space putting one back",
       2,
       [=](G& g) {
         columnLessTwo(g, 0, 1);
         g.Key(Qt::Key_Space);  // A2 and A3
       },
       {}},
      {"a column's header, Ctrl and clicks taking all but its first cell out, then a click on that cell and "
       "Shift and Down",
       2,
       [=](G& g) {
         columnLessTwo(g, 1, 2);
         g.Click(0, 0);  // the selection as it was: A1
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
       },
       {"Monday", "3"}},
      {"a column's header, Ctrl and clicks taking its first and last cells out, then Up and Shift and Down",
       2,
       [=](G& g) {
         columnLessTwo(g, 0, 2);
         g.Key(Qt::Key_Up);  // to A2, the selection as it was
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
       },
       {"3", "2.5"}},
      {"a column's header on a sheet of one row, then a click on its cell and Shift and Right",
       2,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Click(0, 0);  // the selection as it was: A1
         g.Hold(kShift);
         g.Key(Qt::Key_Right);
       },
       {"Привет", "42"},
       "biff5.xls"},
      {"a column's header, a right-click on a cell outside it, then Ctrl and a click",
       2,
       [](G& g) {
         g.Header(kColumn, 0);
         g.RightClick(0, 1);  // B1 alone
         g.Hold(kCtrl);
         g.Click(1, 1);
       },
       {"Tuesday", "two\nlines"}},
      {"a click on one cell", 1, [](G& g) { g.Click(1, 1); }, {"two\nlines"}},
      {"a right-click on one cell", 1, [](G& g) { g.RightClick(0, 0); }, {"Monday"}},
      {"a column's header", 1, [](G& g) { g.Header(kColumn, 0); }, {}},
      {"a column's header, then a click on one of its cells",
       1,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Click(1, 0);
       },
       {"3"}},
      {"a column's header on a sheet of one row, then a click on its cell",
       1,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Click(0, 0);  // the selection as it was: A1
       },
       {"Привет"},
       "biff5.xls"},
      {"a column's header on a sheet of one row, then a right-click on its cell",
       1,
       [](G& g) {
         g.Header(kColumn, 0);
         g.RightClick(0, 0);
       },
       {},
       "biff5.xls"},
      {"a column's header on a sheet of one row, a right-click on its cell, then Ctrl and clicks taking it "
       "out "
       "and back",
       1,
       [](G& g) {
         g.Header(kColumn, 0);
         g.RightClick(0, 0);
         g.Hold(kCtrl);
         g.Click(0, 0);
         g.Click(0, 0);
       },
       {},
       "biff5.xls"},
      {"a column's header, Ctrl and clicks taking all but its first cell out, then a click on that cell",
       1,
       [=](G& g) {
         columnLessTwo(g, 1, 2);
         g.Click(0, 0);  // the selection as it was: A1
       },
       {"Monday"}},
      {"a column's header, Ctrl and clicks taking its first and last cells out, then Up",
       1,
       [=](G& g) {
         columnLessTwo(g, 0, 2);
         g.Key(Qt::Key_Up);  // to A2, the selection as it was
       },
       {"3"}},
      {"a column's header, Ctrl and clicks taking its first and last cells out, then Ctrl and Up",
       1,
       [=](G& g) {
         columnLessTwo(g, 0, 2);
         g.Hold(kCtrl);
         g.Key(Qt::Key_Up);  // moves to A2 and keeps the selection
       },
       {}},
      {"Shift and Down twice", 3, shiftDownTwice, {"Monday", "3", "2.5"}},
      {"a drag over two cells", 3, [](G& g) { g.Drag(0, 0, 0, 1); }, {}},
      {"a drag over three cells", 3, [](G& g) { g.Drag(0, 0, 2, 0); }, {"Monday", "3", "2.5"}},
      {"Ctrl and three clicks", 3, ctrlThreeClicks, {"Monday", "Tuesday", "2.5"}},
      {"a column's header", 3, [](G& g) { g.Header(kColumn, 0); }, {}},
      {"a column's header and Shift and Down",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
       },
       {}},
      {"a row's header and Ctrl and a click on one of its cells",
       3,
       [](G& g) {
         g.Header(kRow, 0);
         g.Hold(kCtrl);
         g.Click(0, 3);  // taken out: three left
       },
       {}},
      {"Ctrl and a column's header after a click",
       3,
       [](G& g) {
         g.Click(0, 3);
         g.Hold(kCtrl);
         g.Header(kColumn, 3);  // holding the cell clicked: D1 to D3
       },
       {}},
      {"a column's header, then a drag over its cells",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Drag(0, 0, 2, 0);
       },
       {"Monday", "3", "2.5"}},
      {"a column's header, then a click and Shift and Down twice",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Click(0, 0);
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
         g.Key(Qt::Key_Down);
       },
       {"Monday", "3", "2.5"}},
      {"a column's header, then a click on one of its cells",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.Click(1, 0);  // A2 alone once let go
       },
       {}},
      {"a column's header, a right-click on one of its cells, then Ctrl and clicks taking that cell out and "
       "back",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.RightClick(1, 0);  // the column's cells stay selected
         g.Hold(kCtrl);
         g.Click(1, 0);
         g.Click(1, 0);
       },
       {}},
      {"a column's header, a right-click on one of its cells, then Up and Shift and Down twice",
       3,
       [](G& g) {
         g.Header(kColumn, 0);
         g.RightClick(1, 0);
         g.Key(Qt::Key_Up);  // A1 alone
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
         g.Key(Qt::Key_Down);
       },
       {"Monday", "3", "2.5"}},
      {"a column's header, Ctrl and clicks taking all but its first cell out, then a click on that cell and "
       "Shift and Down twice",
       3,
       [=](G& g) {
         columnLessTwo(g, 1, 2);
         g.Click(0, 0);
         g.Hold(kShift);
         g.Key(Qt::Key_Down);
         g.Key(Qt::Key_Down);
       },
       {"Monday", "3", "2.5"}},
      {"the corner button", 12, [](G& g) { g.Corner(); }, {}},
      {"the corner button, then a drag over the whole sheet",
       12,
       [](G& g) {
         g.Corner();
         g.Drag(0, 0, 2, 3);
       },
       {"Monday", "Tuesday"}},
  };
  // Alike boxes on page 1 ("Old"), page 3 (empty) and pages 4 on ("Old"); for one box,
  // page 3's box is elsewhere.
  auto pages = [](int boxes) {
    QString xml = kPages;
    if (boxes == 1)
      xml.replace(kBox + "</TEXT>", QString(kBox).replace("TOP=\"100\"", "TOP=\"200\"") + "</TEXT>");
    for (int p = 4; p <= boxes + 1; ++p)
      xml += QString("<PAGE NR=\"%1\">%2Old</TEXT></PAGE>").arg(p).arg(kBox);
    return xml;
  };
  auto texts = [this](int k) {
    QStringList l;
    for (int j = 1; j <= k; ++j) l << Text(j == 1 ? 1 : j + 1, 1).text();
    return l.join('|').toStdString();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", " << c.boxes << " boxes");
    text::CloseImportWindow();
    QCoreApplication::processEvents();
    OpenXml(pages(c.boxes));
    ASSERT_EQ(text::CollectImportSlots(Slot(1, 1)).ImportSlots.size(), size_t(c.boxes));
    QTableView* grid = OpenImport(c.workbook);
    ASSERT_TRUE(grid);
    Gestures g(grid);
    c.select(g);
    const bool filled = !c.filled.isEmpty();
    const std::string want = (filled ? c.filled : QStringList({"Old", ""})).join('|').toStdString();
    const int shown = filled ? int(c.filled.size()) : 2;
    EXPECT_EQ(album::EditorOpen(album::Editor::Import), !filled);
    EXPECT_EQ(texts(shown), want);
    // Letting go of Shift or Ctrl changes nothing.
    g.LetGo();
    EXPECT_EQ(album::EditorOpen(album::Editor::Import), !filled);
    EXPECT_EQ(texts(shown), want);
  }
}

// A change judged after the window has closed fills nothing: Shift and Down make two
// cells for the two boxes, and the window is closed before the judgement runs (the key
// is handed to the grid at once, without the event loop running in between).
TEST_F(TextImport, NoJudgementRunsOnAClosedWindow) {
  QTableView* grid = OpenImport("days.xls");
  ASSERT_TRUE(grid);
  ClickCell(grid, 0, 0);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
  QApplication::sendEvent(grid, &down);
  ASSERT_EQ(grid->selectionModel()->selectedIndexes().size(), 2);
  grid->window()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(album::EditorOpen(album::Editor::Import));
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_EQ(Text(3, 1).text(), "");
}

// A plain click or a moving key is judged once: where it takes the header's mark off a
// selection it leaves as it was, and where it changes the selection, but not twice.
// With the boxes changed meanwhile, each judgement of one cell for the one box says so.
TEST_F(TextImport, APlainGestureIsJudgedOnce) {
  OpenXml(QString(kPages).replace(kBox + "</TEXT>", "<TEXT LEFT=\"1\" TOP=\"1\"></TEXT>"));
  QTableView* grid = OpenImport("days.xls");
  ASSERT_TRUE(grid);
  ASSERT_EQ(text::CollectImportSlots(Slot(1, 1)).ImportSlots.size(), 1u);
  Text(1, 1).setAttr("LEFT", "200");  // moved meanwhile
  Gestures g(grid);
  const struct {
    const char* name;
    std::function<void(Gestures&)> gesture;
    size_t said;  // how often the window says the boxes changed
  } steps[] = {
      {"a column's header", [](Gestures& g) { g.Header(Qt::Horizontal, 0); }, 0},
      {"a click on one of its cells", [](Gestures& g) { g.Click(1, 0); }, 1},  // A2 alone at the release
      {"a click on that cell again", [](Gestures& g) { g.Click(1, 0); }, 0},
      {"Down", [](Gestures& g) { g.Key(Qt::Key_Down); }, 1},
      {"a click on another cell", [](Gestures& g) { g.Click(0, 1); }, 1},
      {"a column's header, Ctrl and clicks taking its first and last cells out",
       [](Gestures& g) {
         g.Header(Qt::Horizontal, 0);
         g.Hold(Qt::ControlModifier);
         g.Click(0, 0);
         g.Click(2, 0);
         g.LetGo();
       },
       0},
      {"Up to the cell left", [](Gestures& g) { g.Key(Qt::Key_Up); }, 1},
      {"a column's header, Ctrl and clicks taking all but its first cell out, then a click on that cell",
       [](Gestures& g) {
         g.Header(Qt::Horizontal, 0);
         g.Hold(Qt::ControlModifier);
         g.Click(1, 0);
         g.Click(2, 0);
         g.LetGo();
         g.Click(0, 0);
       },
       1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    prompts_->ClearShown();
    step.gesture(g);
    EXPECT_EQ(prompts_->Shown("MsgBox").size(), step.said);
    EXPECT_TRUE(album::EditorOpen(album::Editor::Import));
  }
  EXPECT_EQ(Text(1, 1).text(), "Old");
}

// Truth values show in the program's language, in the grid and in the boxes they fill.
TEST_F(TextImport, TruthValuesInTheProgramsLanguage) {
  const struct {
    const char *language, *yes, *no;
  } cases[] = {{"en", "TRUE", "FALSE"}, {"nl", "WAAR", "ONWAAR"}, {"fr", "VRAI", "FAUX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    OpenXml(kPages);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.language + ".ini"));
    vb::ClearIniCache();
    QTableView* grid = OpenImport("values.xls");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), c.yes);
    ClickCell(grid, 0, 0);
    ClickCell(grid, 0, 1, Qt::ShiftModifier);  // A1 TRUE, B1 FALSE
    EXPECT_EQ(Text(1, 1).text(), c.yes);
    EXPECT_EQ(Text(3, 1).text(), c.no);
  }
}

// Boxes changed while the window was open: nothing is filled, and the window says why.
TEST_F(TextImport, WindowSaysWhyWhenTheBoxesChanged) {
  testenv::CopyData("Text.ini");
  vb::ClearIniCache();
  QTableView* grid = OpenImport("days.xlsx");
  ASSERT_TRUE(album::EditorOpen(album::Editor::Import));
  ASSERT_TRUE(grid);
  Text(3, 1).setAttr("LEFT", "200");  // moved meanwhile
  prompts_->ClearShown();
  ClickCell(grid, 0, 0);
  ClickCell(grid, 0, 1, Qt::ShiftModifier);  // A1, B1: two cells for the two boxes
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_TRUE(album::EditorOpen(album::Editor::Import));
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(
      shown[0].text,
      "The text boxes have changed since this window was opened. Nothing was filled; close the window and "
      "start the import again.");
  // Moved back: a click on one of the two cells selected is a selection of one cell,
  // judged as the grid makes it, and fills nothing; two cells again fill both boxes.
  Text(3, 1).setAttr("LEFT", "100");
  prompts_->ClearShown();
  ClickCell(grid, 0, 0);
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_TRUE(album::EditorOpen(album::Editor::Import));
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
  ClickCell(grid, 0, 1, Qt::ShiftModifier);
  EXPECT_EQ(Text(1, 1).text(), "Monday");
  EXPECT_EQ(Text(3, 1).text(), "Tuesday");
}

// A value far down the sheet opens the window with the used range to it, without a cell
// for each empty place; an error value shows as the sheet shows it, and its box keeps
// its text: the conversion fails and is reported to the web service as the selection
// handler's failed step.
TEST_F(TextImport, FarCellsAndErrorValues) {
  testenv::LocalWebService ws;
  ASSERT_TRUE(ws.running());
  QByteArray ini = testenv::ReadFile(vb::ProgramFile("Text.ini"));
  ini.replace("http://127.0.0.1:8765/php/brenvix.php", ws.endpoint().toUtf8());
  testenv::WriteFile(vb::ProgramFile("Text.ini"), ini);
  vb::ClearIniCache();
  Texts().PartnerCode = "studio";
  InstallErrorReporter();

  QTableView* grid = OpenImport("cells.xls");
  ASSERT_TRUE(album::EditorOpen(album::Editor::Import));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->model()->rowCount(), 65536);
  EXPECT_EQ(grid->model()->columnCount(), 256);
  const QModelIndex error = grid->model()->index(8, 0), far = grid->model()->index(65535, 255);
  EXPECT_EQ(error.data().toString(), "#DIV/0!");
  EXPECT_EQ(far.data().toString(), "far");
  ClickCell(grid, error);
  ClickCell(grid, far, Qt::ControlModifier);  // A9 and IV65536
  EXPECT_FALSE(album::EditorOpen(album::Editor::Import));
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_EQ(Text(3, 1).text(), "far");
  std::vector<QJsonObject> reports;
  for (const QJsonObject& r : ws.Requests())
    if (r["action"].toString() == "CLIENTERROR") reports.push_back(r["fields"].toObject());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["SUB"].toString(), "frmBrenvix:Excel_App_SheetSelectionChange");
  EXPECT_EQ(reports[0]["LINE"].toString(), "3");
  EXPECT_EQ(reports[0]["NUMBER"].toString(), "13");
}

}  // namespace
