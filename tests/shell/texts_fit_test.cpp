// Every window in every interface language: each caption, label, option, check box,
// button, frame, tab, list column and window title has the room its text needs in the
// font it is drawn with, and no two controls of a window or entries of a menu share an
// access key.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "album/album_file.h"
#include "album/album_state.h"
#include "app/qt_translations.h"
#include "app/value_helpers.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "decor/frm_color.h"
#include "order/frm_order.h"
#include "order/frm_progress_ftp.h"
#include "overview/frm_progress.h"
#include "overview/overview_test_util.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress2.h"
#include "picture/frm_progress_batch.h"
#include "placement/edit_frame.h"
#include "platform/forms/forms.h"
#include "platform/forms/list_view.h"
#include "platform/forms/tab_strip.h"
#include "platform/imaging/thumb_list.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"
#include "shell/frm_about.h"
#include "shell/frm_settings.h"
#include "shell_fixture.h"
#include "styles/frm_style_standard.h"
#include "text/frm_text_processor.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_pages.h"
#include "wizard/frm_sample.h"
#include "wizard/frm_wizard.h"

namespace {

// The access key a caption marks ("&Next" gives 'n'), or a null character.
QChar AccessKey(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

// What is wrong with one window, one finding a line.
class Findings {
 public:
  explicit Findings(QString window) : window_(std::move(window)) {}

  void Room(const QString& control, const QString& text, int need, int room) {
    if (need > room)
      lines_ << QStringLiteral("%1.%2 \"%3\" needs %4 px, has %5")
                    .arg(window_, control, text)
                    .arg(need)
                    .arg(room);
  }
  void Key(const QString& where, const QString& caption) {
    const QChar k = AccessKey(caption);
    if (k.isNull()) return;
    if (keys_.contains(where + k))
      lines_ << QStringLiteral("%1: \"%2\" and \"%3\" share Alt+%4")
                    .arg(window_ + where, keys_.value(where + k), caption, k.toUpper());
    keys_.insert(where + k, caption);
  }
  const QStringList& Lines() const { return lines_; }

 private:
  QString window_;
  QStringList lines_;
  QMap<QString, QString> keys_;
};

int Advance(const QFont& f, const QString& text) {
  int w = 0;
  for (const QString& line : text.split('\n')) w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
  return w;
}

void WalkLabel(const vb::Label& l, Findings& out) {
  if (!l.Visible() || l.Caption().isEmpty()) return;
  const QString text = l.ShownText();
  const QFont f = l.Font().ToQFont();
  const QRect r = l.PixelRect().adjusted(l.BorderStyle() ? 1 : 0, 0, l.BorderStyle() ? -1 : 0, 0);
  const QFontMetrics fm(f);
  if (l.WordWrap()) {
    const QRect b = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::TextWordWrap, text);
    out.Room(l.Name(), text, b.width(), r.width());
    out.Room(l.Name() + "(height)", text, b.height(), r.height());
  } else {
    out.Room(l.Name(), text, Advance(f, text), r.width());
    out.Room(l.Name() + "(height)", text, int(text.count('\n') + 1) * fm.height(), r.height());
  }
}

QString Named(const vb::Control& c) {
  return c.Index() >= 0 ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

int ButtonNeed(const QPushButton* b, const QString& text) {
  return Advance(b->font(), text) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
}

int CheckNeed(const QCheckBox* c, const QString& text) {
  QStyle* st = c->style();
  return st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
         st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) + Advance(c->font(), text);
}

// Checks one control by the kind of widget it is.
void WalkWidget(QWidget* w, const QString& name, Findings& out) {
  // A button drawn as a picture button holds its caption on one line, 2 px from each side.
  const auto graphical = [&](const QString& caption) {
    const QString text = vb::CaptionShown(caption);
    if (!text.isEmpty()) out.Room(name, text, Advance(w->font(), text) + 4, w->width());
    out.Key("", caption);
  };
  auto* cmd = dynamic_cast<vb::CommandButton*>(w);
  auto* check = dynamic_cast<vb::CheckBox*>(w);
  auto* ob = dynamic_cast<vb::OptionButton*>(w);
  if (cmd && cmd->Style() == vb::vbButtonGraphical) {
    graphical(cmd->Caption());
  } else if (check && check->Style() == vb::vbButtonGraphical) {
    graphical(check->Caption());
  } else if (ob && ob->Style() == vb::vbButtonGraphical) {
    graphical(ob->Caption());
  } else if (ob) {
    const QString text = vb::CaptionShown(ob->Caption());
    if (!text.isEmpty()) {
      // The indicator, then the caption, wrapped where the control is tall enough.
      const int room = ob->width() - 12 - 4;
      const QRect b = ob->fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, text);
      out.Room(name, text, b.width(), room);
      out.Room(name + "(height)", text, b.height(), ob->height());
    }
    out.Key("", ob->Caption());
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    const QString text = vb::CaptionShown(b->text());
    if (!text.isEmpty()) out.Room(name, text, ButtonNeed(b, text), b->width());
    out.Key("", b->text());
  } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
    const QString text = vb::CaptionShown(c->text());
    if (!text.isEmpty()) out.Room(name, text, CheckNeed(c, text), c->width());
    out.Key("", c->text());
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    const QString text = l->text();
    if (text.isEmpty() || l->textFormat() == Qt::RichText) return;
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect();
    if (l->wordWrap()) {
      const QRect b = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::TextWordWrap, text);
      out.Room(name, text, b.width(), r.width());
      out.Room(name + "(height)", text, b.height(), r.height());
    } else {
      out.Room(name, text, Advance(l->font(), text), r.width());
    }
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (!g->title().isEmpty()) out.Room(name, g->title(), label.right() + 1, g->width());
  } else if (auto* fr = dynamic_cast<vb::Frame*>(w)) {
    const QString text = vb::CaptionShown(fr->Caption());
    if (!text.isEmpty()) {
      out.Room(name, text, 6 + Advance(fr->font(), text), fr->width());
      // Its glyphs, accents on capitals too ("É"), below the frame's top edge.
      out.Room(name + "(top)", text,
               -(fr->CaptionBaseline() + fr->fontMetrics().tightBoundingRect(text).top()), 0);
    }
    out.Key("", fr->Caption());
  } else if (auto* thumbs = dynamic_cast<imaging::ThumbList*>(w)) {
    // Each thumbnail's name under it, in its cell.
    for (int i = 1; i <= thumbs->Count(); ++i) {
      const QString text = thumbs->CaptionOf(QFileInfo(thumbs->FileAt(i)).fileName());
      out.Room(name + QStringLiteral("(%1)").arg(i), text, Advance(thumbs->font(), text),
               thumbs->CellRect(i).width() - 4);
    }
  } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
      const QString text = vb::CaptionShown(bar->tabText(i));
      out.Room(name + QStringLiteral(".tab%1").arg(i + 1), text, Advance(bar->font(), text) + space,
               bar->tabRect(i).width());
      out.Room(name + QStringLiteral(".tab%1(bar)").arg(i + 1), text, bar->tabRect(i).right(), bar->width());
      out.Key("", bar->tabText(i));
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    QHeaderView* h = tree->header();
    for (int col = 0; col < tree->columnCount(); ++col) {
      const QString column = name + QStringLiteral(".column%1").arg(col + 1);
      out.Room(column, tree->headerItem()->text(col), h->sectionSizeHint(col), h->sectionSize(col));
      const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
      for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        const QString text = tree->topLevelItem(row)->text(col);
        out.Room(column + QStringLiteral("(row%1)").arg(row + 1), text, Advance(tree->font(), text) + margin,
                 h->sectionSize(col));
      }
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    // Every choice as the closed list shows it; the drop-down list widens itself.
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      const QSize need = combo->style()->sizeFromContents(
          QStyle::CT_ComboBox, &opt, QSize(Advance(combo->font(), text), combo->fontMetrics().height()),
          combo);
      if (!text.isEmpty()) out.Room(name, text, need.width(), combo->width());
    }
  }
}

// Checks the controls within a widget, and within the widgets inside it.
void Walk(QWidget* box, Findings& out) {
  if (auto* c = dynamic_cast<vb::ContainerWidget*>(box))
    for (vb::LightControl* lc : c->Lights())
      if (auto* l = dynamic_cast<vb::Label*>(lc)) {
        WalkLabel(*l, out);
        if (l->Visible() && l->UseMnemonic()) out.Key("", l->Caption());
      }
  for (QObject* o : box->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || !w->isVisibleTo(box->window())) continue;
    auto* c = dynamic_cast<vb::Control*>(w);
    WalkWidget(w, c ? Named(*c) : w->objectName(), out);
    // Qt's composite widgets hold no controls of ours.
    if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QTabBar*>(w))
      Walk(w, out);
  }
}

// A menu's entries: their access keys, each menu on its own.
void WalkMenu(QMenu* menu, const QString& where, Findings& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString caption = a->text().section('\t', 0, 0);
    out.Key(where, caption);
    if (a->menu()) WalkMenu(a->menu(), where + "/" + caption, out);
  }
}

// Everything a shown window holds: its title, its controls and its menus.
QStringList Check(QWidget& window, const QString& name, QMenuBar* bar) {
  Findings out(name);
  // The title bar holds the icon and its buttons beside the title: a fixed dialog has
  // only a close button, other windows minimise and maximise buttons too.
  QFont title = window.font();
  title.setBold(true);
  const auto* form = dynamic_cast<const vb::Form*>(&window);
  const int buttons = form && form->IsFixedDialog() ? 2 : 4;
  out.Room("Caption", window.windowTitle(), Advance(title, window.windowTitle()) + buttons * 24,
           window.width());
  Walk(&window, out);
  if (bar) {
    for (QAction* a : bar->actions()) {
      if (!a->isVisible()) continue;
      out.Key("menu bar", a->text());
      if (a->menu()) WalkMenu(a->menu(), "/" + a->text(), out);
    }
  }
  return out.Lines();
}

QStringList Check(vb::Form& f) {
  return Check(f, f.Name(), f.MenuBar());
}

class TextsFitTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* f : {"Images", "Backgrounds", "Versos"}) testenv::CopyData(f);
    const QString lang = GetParam();
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini"));
    vb::ClearIniCache();
    InstallQtTranslations(lang);
    ResetProgramState();
    WireProgram();
    Start();
  }
  void TearDown() override {
    InstallQtTranslations({});
    ShellTest::TearDown();
  }

  // Shows a window off screen as the program shows it (a window that fills its texts when
  // it is activated has them then), checks it and closes it again.
  void Look(vb::Form* f, const std::function<void(vb::Form&)>& prepare = {}) {
    f->Load();
    if (prepare) prepare(*f);
    f->Show();
    QCoreApplication::processEvents();
    found << Check(*f);
    f->Unload();
  }
  template <class F, class... A>
  void Look(A... args) {
    Look(new F(args...));
  }

  vb::ScopedScriptedPrompts p;
  QStringList found;
};

TEST_P(TextsFitTest, EveryWindowHoldsItsTexts) {
  // The main window with its menus.
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1024, 700);
  w.show();
  QCoreApplication::processEvents();
  found << Check(w, "frmBrenvix", w.MenuBar);
  // The coordinate panel's labels, which show only while a box is held.
  {
    Findings panel("frmCoord");
    for (const vb::Label* l : placement::Dyn().Labels()) WalkLabel(*l, panel);
    found << panel.Lines();
  }

  Look<shell::frmSettings>();
  Look<shell::frmAbout>();
  Look<wizard::frmWizard>();
  Look<wizard::frmNew1>();
  Look<wizard::frmNew2A>();
  Look<wizard::frmNew3A>();
  Look<wizard::frmNew2K>();
  Look<wizard::frmNew2POSTER>();
  Look<wizard::frmNew2KAL>();
  Look<wizard::frmNew3KAL>();
  Look<wizard::frmPages>();
  Look<wizard::frmSample>();
  Look<wizard::frmNewSample>();
  Look<wizard::frmNewSampleKal>();
  Look<decor::frmBackground>(false);
  // The supplied backgrounds go by the language's names.
  ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum("TwoSidedA4")));
  QString sky;
  Look(new decor::frmBackground(true),
       [&](vb::Form& f) { sky = static_cast<decor::frmBackground&>(f).IkThumb2->CaptionOf("Sky.jpg"); });
  const QMap<QString, QString> skyIn = {{"en", "Sky"}, {"nl", "Lucht"}, {"fr", "Ciel"}};
  EXPECT_EQ(sky.toStdString(), skyIn.value(GetParam()).toStdString());
  // The backs of a card and of a calendar's leaves, by their names too.
  for (const char* fixture : {"Card", "Kal"}) {
    ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum(fixture)));
    album::Album().CurPage = 2;
    int backs = 0;
    Look(new decor::frmBackground(false),
         [&](vb::Form& f) { backs = static_cast<decor::frmBackground&>(f).IkThumb2->Count(); });
    EXPECT_GE(backs, 4) << fixture;
  }
  Look<decor::frmBorder>(false, 1);
  Look<decor::frmColor>(0);
  Look<order::frmOrderInternet>(order::OrderAlbum{});
  Look<order::frmOrderCD>(order::OrderAlbum{});
  Look<order::frmProgressFTP>();
  Look<overview::frmProgress>();
  // The picture editor as it shows its progress.
  Look(new picture::frmPictureProcessor,
       [](vb::Form& f) { static_cast<picture::frmPictureProcessor&>(f).Progress(100); });
  // ... and with each caption its OK button takes: place, save, background, crop.
  for (const QString* caption :
       {&Texts().frmPictureProcessor_cmdOK_Caption1a, &Texts().frmPictureProcessor_cmdOK_Caption1b,
        &Texts().frmPictureProcessor_cmdOK_Caption1c, &Texts().frmPictureProcessor_cmdOK_Caption2})
    Look(new picture::frmPictureProcessor,
         [caption](vb::Form& f) { static_cast<picture::frmPictureProcessor&>(f).cmdOK->Caption(*caption); });
  Look<picture::frmProgress2>();
  Look<picture::frmProgressBatch>();
  Look<styles::frmStyleStandard>();
  // The text editor with every font it may list installed, the longest names among them:
  // the list widens, and the row beside it stays inside the window.
  const QStringList installed = FontList();
  FontList() = shell::FontCandidateNames();
  Look(new text::frmTextProcessor, [&](vb::Form& f) {
    auto& ed = static_cast<text::frmTextProcessor&>(f);
    ed.ProcessText(3000, 600, 0, nullptr);
    QCoreApplication::processEvents();
    const QRect client = ed.Client()->rect();
    for (const vb::Control* c :
         std::initializer_list<const vb::Control*>{ed.cmbFont, ed.cmbSize, ed.optRight})
      EXPECT_TRUE(client.contains(c->Widget()->geometry())) << c->Name().toStdString();
    EXPECT_LE(ed.cmbFont->Widget()->geometry().right(), ed.cmbSize->Widget()->geometry().left());
  });
  FontList() = installed;
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST_P(TextsFitTest, KeyNamesAndToolTipsSpeakTheLanguage) {
  // The menus name their keys "Alt+F4", "Home", "PgUp", "PgDn" and "End" in every language,
  // after the item's text and a tab (Qt's French would say "D\u00e9but", "Page pr\u00e9c"...);
  // the settings' OK tool tip comes from the language file.
  struct Expected {
    const char* exit;
    const char* first;
    const char* previous;
    const char* next;
    const char* last;
    const char* okToolTip;
  };
  const QMap<QString, Expected> expected = {
      {"en",
       {"E&xit\tAlt+F4", "&First page\tHome", "&Previous page\tPgUp", "&Next page\tPgDn", "&Last page\tEnd",
        "Save the changed settings"}},
      {"nl",
       {"&Afsluiten\tAlt+F4", "&Eerste pagina\tHome", "&Vorige pagina\tPgUp", "Vol&gende pagina\tPgDn",
        "&Laatste pagina\tEnd", "Sla de gewijzigde instellingen op"}},
      {"fr",
       {"&Quitter\tAlt+F4", "&Premi\u00e8re page\tHome", "Page pr\u00e9&c\u00e9dente\tPgUp",
        "Page &suivante\tPgDn", "&Derni\u00e8re page\tEnd", "Enregistrer les param\u00e8tres modifi\u00e9s"}},
  };
  const Expected& e = expected[GetParam()];
  shell::frmBrenvix& w = shell::MainWindow();
  const auto caption = [&](const char* item) { return w.mnu(item)->text(); };
  EXPECT_EQ(caption("mnuExit"), QString::fromUtf8(e.exit));
  EXPECT_EQ(caption("mnuFirst"), QString::fromUtf8(e.first));
  EXPECT_EQ(caption("mnuPrevious"), QString::fromUtf8(e.previous));
  EXPECT_EQ(caption("mnuNext"), QString::fromUtf8(e.next));
  EXPECT_EQ(caption("mnuLast"), QString::fromUtf8(e.last));

  auto* settings = new shell::frmSettings;
  settings->Load();
  EXPECT_EQ(settings->cmdOK->toolTip(), QString::fromUtf8(e.okToolTip));
  settings->Unload();
}

// The wizard's last step, whichever product it ends, offers to finish; a step with more
// to come offers the next one. The grid's pitch names the unit it is counted in.
TEST_P(TextsFitTest, LastWizardStepsFinishAndTheGridSaysItsUnit) {
  struct Expected {
    const char* next;
    const char* finish;
    const char* grid;
  };
  const QMap<QString, Expected> expected = {
      {"en", {"&Next >", "&Finish", "Grid spacing in pixels:"}},
      {"nl", {"V&olgende >", "&Voltooien", "Rasterafstand in pixels:"}},
      {"fr", {"&Suivant >", "&Terminer", "Pas de la grille en pixels\u00A0:"}},
  };
  const Expected& e = expected[GetParam()];
  const QString next = QString::fromUtf8(e.next), finish = QString::fromUtf8(e.finish);
  const auto caption = [](wizard::StepForm* f, const std::function<void(wizard::StepForm&)>& choose = {}) {
    f->Load();
    f->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    // The title whole in the title bar, beside the icon and the close button and within
    // the window manager's margins at either end (24 px each).
    QFont bold = f->font();
    bold.setBold(true);
    EXPECT_LE(Advance(bold, f->windowTitle()) + 4 * 24, f->width()) << f->windowTitle().toStdString();
    if (choose) choose(*f);
    const QString c = f->cmdNext->Caption();
    f->Unload();
    return c;
  };
  // A click on a format's option of the calendar step.
  const auto pick = [](int option) {
    return [option](wizard::StepForm& f) {
      vb::OptionButton* o = static_cast<wizard::frmNew2KAL&>(f).optNewFormat[size_t(option)];
      QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, o->mapTo(&f, QPoint(6, o->height() / 2)));
    };
  };
  EXPECT_EQ(caption(new wizard::frmNew1), next);
  EXPECT_EQ(caption(new wizard::frmNew2A), next);
  EXPECT_EQ(caption(new wizard::frmNew3A), finish);
  EXPECT_EQ(caption(new wizard::frmNew2K), finish);
  EXPECT_EQ(caption(new wizard::frmNew2POSTER), finish);
  EXPECT_EQ(caption(new wizard::frmNew2KAL), next);             // KALP chosen: its start month comes
  EXPECT_EQ(caption(new wizard::frmNew2KAL, pick(0)), finish);  // KAL is made at once
  EXPECT_EQ(caption(new wizard::frmNew2KAL,
                    [&](wizard::StepForm& f) {
                      pick(0)(f);
                      pick(1)(f);
                    }),
            next);
  EXPECT_EQ(caption(new wizard::frmNew3KAL), finish);

  auto* settings = new shell::frmSettings;
  settings->Load();
  EXPECT_EQ(settings->lblGridSize->text(), QString::fromUtf8(e.grid));
  settings->Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFitTest, ::testing::Values("en", "nl", "fr"));

}  // namespace
