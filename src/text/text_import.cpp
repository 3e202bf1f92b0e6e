#include "text/text_import.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <utility>

#include "album/album_doc.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "overview/page_model.h"
#include "placement/current_element.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/owned_window.h"
#include "platform/forms/units.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "platform/workbook.h"
#include "styles/style_library.h"
#include "text/frm_text_processor.h"
#include "text/text_box.h"

namespace text {

namespace {

QStringList FirstFour(const vb::XmlNode& e) {
  QStringList out;
  for (const QString& n : e.attrNames().mid(0, 4)) out << n + QLatin1Char('=') + e.attr(n);
  return out;
}

QString Setting(const QString& key, const QString& fallback) {
  return vb::GetSetting(Texts().AppName, QStringLiteral("Settings"), key, fallback);
}

TextSource DefaultSource() {
  TextSource s;
  s.FontName = Setting("Font", "Times New Roman");
  const QString size = DefaultFontSize();
  s.FontSize = float(vb::Val(size.left(size.size() - 2)));
  s.ForeColor = vb::CLng(vb::Val(Setting("FontColor", "16711680")));
  s.FontBold = Setting("FontBold", "0") != "0";
  s.FontItalic = Setting("FontItalic", "0") != "0";
  s.FontUnderline = Setting("FontUnderline", "0") != "0";
  return s;
}

// One sheet's used range; only the cells that hold a value are stored.
class SheetModel : public QAbstractTableModel {
 public:
  SheetModel(vb::Worksheet sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(std::move(sheet)) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(1, sheet_.rowCount);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(1, sheet_.columnCount);
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return sheet_.Cell(i.row(), i.column());
  }
  ImportCell Value(const QModelIndex& i) const {
    const vb::WorkbookCell* c = sheet_.At(i.row(), i.column());
    if (c && c->error) return std::nullopt;
    return c ? c->text : QString();
  }

 private:
  vb::Worksheet sheet_;
};

// A sheet's grid, which tells once it has taken a mouse button's release in: a click
// can leave the selection as it was and so send no change of it.
class SheetGrid : public QTableView {
 public:
  SheetGrid(QWidget* parent, std::function<void(SheetGrid*)> released)
      : QTableView(parent), released_(std::move(released)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTableView::mouseReleaseEvent(e);
    if (e->buttons() == Qt::NoButton) released_(this);
  }

 private:
  std::function<void(SheetGrid*)> released_;
};

// The read-only workbook window: a tab per sheet, the cells, and a status line.
class frmImport : public vb::Form {
 public:
  frmImport(const vb::Workbook& wb, ImportTarget target)
      : Form(QStringLiteral("frmImport")), target_(std::move(target)), root_(album::Album().oDOM.root()) {
    Caption(GetFromINI("frmBrenvix", "ImportTitle"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Owned by the main window like the other editors, so that it stays above it, and
    // opened over its middle.
    vb::OwnByMainWindow(*this);
    CenterOnShow(true);
    Move(0, 0, 9000, 6000);
    auto* layout = new QVBoxLayout(Client());
    tabs_ = new QTabWidget(Client());
    for (const vb::Worksheet& s : wb.sheets) {
      auto* grid = new SheetGrid(tabs_, [this](SheetGrid* g) {
        vb::RunHandler("frmImport", "SelectionChanged", [this, g] {
          if (std::exchange(afresh_, false)) Judge(g);
        });
      });
      grid->setModel(new SheetModel(s, grid));
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid->viewport()->installEventFilter(this);
      grid->installEventFilter(this);
      // The headers choose whole rows and columns, the corner button the whole sheet.
      for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()}) {
        h->viewport()->installEventFilter(this);
        lineChoosers_.insert(h->viewport());
      }
      if (auto* corner = grid->findChild<QAbstractButton*>()) {
        corner->installEventFilter(this);
        lineChoosers_.insert(corner);
      }
      connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, grid] {
        vb::RunHandler("frmImport", "SelectionChanged", [this, grid] { SelectionChanged(grid); });
      });
      // The current cell moved by a key or a left press without Shift or Ctrl: the
      // selection is that cell alone, begun afresh, also where it was that cell already.
      connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, grid] {
        vb::RunHandler("frmImport", "SelectionChanged", [this, grid] {
          if (gesture_.afresh) BeginAfresh(grid);
        });
      });
      tabs_->addTab(grid, s.name);
    }
    status_ = new QLabel(Client());
    layout->addWidget(tabs_);
    layout->addWidget(status_);
    Status();
    open_.emplace(album::Editor::Import, target_.pressed, this);
  }

  void Form_Unload(int&) override { open_.reset(); }

  // The window has no buttons: Escape closes it as its close box does, filling nothing.
  void Form_KeyDown(int& KeyCode, int) override {
    if (KeyCode != vb::vbKeyEscape) return;
    KeyCode = 0;
    close();
  }

  // How many cells are selected on a grid.
  static qint64 SelectedCount(const QTableView* grid) {
    qint64 n = 0;
    if (grid)
      for (const QItemSelectionRange& r : grid->selectionModel()->selection())
        n += qint64(r.width()) * r.height();
    return n;
  }

  // The selected cells of a grid, row by row.
  static std::vector<ImportCell> Selected(const QTableView* grid) {
    const auto* model = static_cast<const SheetModel*>(grid->model());
    QModelIndexList idx = grid->selectionModel()->selectedIndexes();
    std::sort(idx.begin(), idx.end(), [](const QModelIndex& a, const QModelIndex& b) {
      return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    std::vector<ImportCell> out;
    for (const QModelIndex& i : idx) out.push_back(model->Value(i));
    return out;
  }

  const QTableView* Shown() const { return qobject_cast<const QTableView*>(tabs_->currentWidget()); }

  QTabWidget* tabs_;

  // A selection of as many cells as boxes fills them and closes the window.
  void Fill(const std::vector<ImportCell>& cells) {
    if (Unloaded()) return;
    if (album::Album().oDOM.root().raw() != root_.raw()) {
      close();  // another album is open now
      return;
    }
    const FillResult r = FillImport(target_, cells);
    if (r == FillResult::Filled) {
      close();
    } else if (r == FillResult::BoxesChanged) {
      // Filling the boxes found now could put texts where they were not meant to go.
      vb::MsgBox(GetFromINI("frmBrenvix", "ImportChanged"), vb::vbExclamation, Texts().AppName);
    }
  }

 protected:
  // Watches the gestures on the grids: whether a mouse button is held, and how the
  // selection they change is made.
  bool eventFilter(QObject* o, QEvent* e) override {
    constexpr Qt::KeyboardModifiers kExtend = Qt::ShiftModifier | Qt::ControlModifier;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(e);
        held_ = true;
        afresh_ = false;
        const QTableView* grid = GridOf(o);
        const bool extends = m->modifiers() & kExtend;
        // A left press on a cell without Shift or Ctrl begins a selection afresh, also
        // where it leaves the selection as it was; any other button leaves it as it was
        // made, and a change it makes replaces it.
        gesture_ = {lineChoosers_.contains(o), extends,
                    grid && !extends && m->button() == Qt::LeftButton &&
                        grid->indexAt(m->position().toPoint()).isValid()};
        if (gesture_.afresh) BeginAfresh(grid);
        break;
      }
      case QEvent::MouseButtonRelease:
        // What the button made of the selection while held is judged as it stands at the
        // release; a change the release makes itself (a click on a cell of the selection
        // makes that cell the selection only then) is judged as it comes.
        if (static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) {
          held_ = false;
          if (std::exchange(waiting_, false)) Judge(Shown());
        }
        break;
      case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Space and Select add the current cell to the selection.
        const bool extends =
            (k->modifiers() & kExtend) || k->key() == Qt::Key_Space || k->key() == Qt::Key_Select;
        gesture_ = {false, extends, !extends};
        break;
      }
      default:
        break;
    }
    return Form::eventFilter(o, e);
  }

 private:
  // The grid whose cells `o` shows, if it is one's viewport.
  static const QTableView* GridOf(const QObject* o) {
    const auto* grid = qobject_cast<const QTableView*>(o->parent());
    return grid && grid->viewport() == o ? grid : nullptr;
  }

  // A row or column chosen by its header stands for the sheet's whole row or column (and
  // the corner button for the whole sheet), which never has as many cells as there are
  // boxes; this grid holds only the used range. So a selection made with a header, or
  // extended from one (Shift, Ctrl, Space), counts as not that many until a selection is
  // begun afresh: a left click, a drag or a key that moves it, without Shift or Ctrl, or
  // a change that replaces it (a right-click on a cell outside it).
  void SelectionChanged(const QTableView* grid) {
    afresh_ = false;  // the change is judged
    if (gesture_.whole)
      wholeLines_.insert(grid);
    else if (!gesture_.extends)
      wholeLines_.remove(grid);
    Status();
    if (held_)
      waiting_ = true;  // judged once the button is let go
    else
      Judge(grid);
  }

  // A gesture that begins a selection afresh takes the header's mark off. Where it leaves
  // the selection as it was, no change comes to judge it: a key's is judged at once, a
  // press's at its release, unless the selection changes meanwhile.
  void BeginAfresh(const QTableView* grid) {
    if (!wholeLines_.remove(grid)) return;
    if (held_)
      afresh_ = true;
    else
      Judge(grid);
  }

  // Judges a grid's selection as it stands: as many cells as boxes, not made with a
  // header, are taken now and fill the boxes once the event loop runs. So each change
  // is judged with the cells it selected, also when more changes come before the loop
  // runs.
  void Judge(const QTableView* grid) {
    if (!grid || wholeLines_.contains(grid) || SelectedCount(grid) != qint64(target_.ImportSlots.size()))
      return;
    QMetaObject::invokeMethod(
        this,
        [this, cells = Selected(grid)] {
          vb::RunHandler("frmImport", "SelectionChanged", [&] { Fill(cells); });
        },
        Qt::QueuedConnection);
  }

  void Status() {
    status_->setText(
        GetFromINI("frmBrenvix", "ImportStatus1") + " " + QString::number(target_.ImportSlots.size()) +
        "    " + GetFromINI("frmBrenvix", "ImportStatus2") + " " + QString::number(SelectedCount(Shown())));
  }
  ImportTarget target_;
  vb::XmlNode root_;
  QLabel* status_;
  // How the selection being changed is made: from a header or the corner button, whether
  // it extends the selection there was, and whether it begins one afresh.
  struct Gesture {
    bool whole = false, extends = false, afresh = false;
  } gesture_;
  QSet<const QObject*> lineChoosers_;      // the headers' viewports and the corner buttons
  QSet<const QTableView*> wholeLines_;     // grids whose selection was made with a header
  bool held_ = false;                      // a mouse button is down on the window's grids
  bool waiting_ = false;                   // a change waits for the button's release
  bool afresh_ = false;                    // the press took the header's mark off, nothing changed since
  std::optional<album::OpenEditor> open_;  // in the list of open editors while open
};

// The language key that says why a workbook was refused.
const char* RefusalKey(vb::WorkbookError e) {
  switch (e) {
    case vb::WorkbookError::Unopenable:
      return "ImportUnopenable";
    case vb::WorkbookError::Damaged:
      return "ImportDamaged";
    case vb::WorkbookError::TooLarge:
      return "ImportTooLarge";
    case vb::WorkbookError::Password:
      return "ImportPassword";
    case vb::WorkbookError::OtherFormat:
      return "ImportOtherFormat";
    case vb::WorkbookError::None:
    case vb::WorkbookError::NotAWorkbook:
      break;
  }
  return "ImportError";
}

QPointer<frmImport>& Window() {
  static QPointer<frmImport> w;
  return w;
}

}  // namespace

ImportTarget CollectImportSlots(int pressedSlot) {
  ImportTarget t;
  t.pressed = TextElement(pressedSlot);
  t.reference = FirstFour(t.pressed);
  const vb::XmlNode root = album::Album().oDOM.root();
  const int n = album::TxtSlots();
  for (int p = 1; p <= root.childCount(); ++p) {
    int k = 0;
    for (const vb::XmlNode& e : root.child(p - 1).children())
      if (e.name() == QLatin1String("TEXT")) {
        ++k;
        if (styles::CompareElements(e, t.pressed)) t.ImportSlots.push_back((p - 1) * n + k);
      }
  }
  return t;
}

FillResult FillImport(const ImportTarget& target, const std::vector<ImportCell>& cells) {
  if (cells.size() != target.ImportSlots.size()) return FillResult::WrongCount;
  // The boxes must still be the ones collected.
  for (int slot : target.ImportSlots) {
    vb::XmlNode e;
    if (!vb::Trap::Quiet([&] { e = TextElement(slot); }) || FirstFour(e) != target.reference)
      return FillResult::BoxesChanged;
  }
  vb::Trap t(QStringLiteral("frmBrenvix:Excel_App_SheetSelectionChange"));
  const TextSource source = DefaultSource();
  overview::PageModel& m = overview::Model();
  for (size_t j = 0; j < target.ImportSlots.size(); ++j) {
    const int slot = target.ImportSlots[j];
    t(3, [&] {
      // An error value has no text: the conversion fails, and the box keeps its text.
      if (!cells[j]) throw vb::VbError(13);
      const QString cell = vb::XmlSafeText(*cells[j]);
      TextCopy(source, slot, cell);
      // The Tag holds the text the resize and the page copy draw from.
      vb::Control* box = nullptr;
      if (m.txtPage.IsLoaded(slot))
        box = &m.txtPage[slot];
      else if (m.frmTxtPage.IsLoaded(slot))
        box = &m.frmTxtPage[slot];
      if (box) {
        const QString tag = box->Tag();
        box->Tag(album::TextTag{TagAlign(tag), TagAngle(tag), cell}.Written());
      }
    });
  }
  return FillResult::Filled;
}

void mnuImportText_Click() {
  vb::Trap t(QStringLiteral("frmBrenvix:mnuImportText_Click"));
  QString file;
  t(1, [&] {
    file = vb::prompts().OpenFile(GetFromINI("frmBrenvix", "Import"), imaging::FolderTree::DocumentsFolder(),
                                  GetFromINI("frmBrenvix", "ImportFilter") +
                                      QStringLiteral(" (*.xls *.xlsx *.ods)|*.xls;*.xlsx;*.ods"));
  });
  if (file.isEmpty()) return;
  ImportTarget target;
  vb::Workbook wb;
  vb::WorkbookStats stats;
  bool read = false;
  // Truth values show as the user's spreadsheet shows them, in the program's language.
  vb::TruthWords words;
  if (const QString yes = GetFromINI("frmBrenvix", "ImportTrue"),
      no = GetFromINI("frmBrenvix", "ImportFalse");
      !yes.isEmpty() && !no.isEmpty())
    words = {yes, no};
  {
    vb::BusyScope busy;
    t(3, [&] { target = CollectImportSlots(placement::Cur().CurTxtIndex); });
    // Read into memory off the window thread (the file is closed again); the windows stay
    // painted meanwhile, and the pump lets no input through, so no other command starts.
    std::future<bool> reading =
        std::async(std::launch::async, [&] { return vb::ReadWorkbook(file, wb, &stats, words); });
    vb::DoEvents();
    while (reading.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) vb::DoEvents();
    // A refusal is the reader's answer; anything else it throws is a fault, reported
    // as the step's failure.
    if (!t(6, [&] { read = reading.get(); })) return;
  }
  if (!read) {
    vb::MsgBox(GetFromINI("frmBrenvix", RefusalKey(stats.error)), vb::vbCritical,
               GetFromINI("frmBrenvix", "ImportErrorTitle"));
    return;
  }
  t(8, [&] {
    vb::MsgBox(GetFromINI("frmBrenvix", "Import1") + " " + QString::number(target.ImportSlots.size()) + " " +
                   GetFromINI("frmBrenvix", "Import2"),
               vb::vbInformation, GetFromINI("frmBrenvix", "ImportTitle"));
  });
  t(9, [&] {
    CloseImportWindow();
    Window() = new frmImport(wb, std::move(target));
    Window()->Show(vb::vbModeless);
  });
}

void CloseImportWindow() {
  if (Window()) Window()->close();
}

}  // namespace text
