// Pictures of the start dialog and every wizard window, and of the main window with a
// new album made through them, and of the settings dialog. Runs offscreen in a temporary
// home and program folder, in an interface language (en, nl, fr; English by default).
// Usage: wizard_shots <output folder> [language [picture ...]]
// In another language than English each picture's name ends in _<language>; naming
// pictures writes only those.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/error_reporter.h"
#include "app/qt_translations.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "shell/frm_brenvix.h"
#include "shell/frm_settings.h"
#include "wiring.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_pages.h"
#include "wizard/frm_sample.h"
#include "wizard/frm_wizard.h"

namespace {

QString out;
QString suffix;      // "_nl" for the Dutch pictures, "" for the English ones
QStringList wanted;  // the pictures to write; empty for all
int failures = 0;

void Save(QWidget* w, const QString& name) {
  if (!wanted.isEmpty() && !wanted.contains(name)) return;
  w->show();
  QCoreApplication::processEvents();
  const QString file = out + "/" + name + suffix + ".png";
  if (!w->grab().toImage().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    ++failures;
  }
}

// A window shown by itself, as its caller would show it.
template <class F>
void Shot(const QString& name) {
  auto* f = new F;
  f->Load();
  Save(f, name);
  f->Unload();
}

bool CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  bool ok = true;
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + "/" + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).absolutePath());
    ok = QFile::copy(src, dst) && ok;
  }
  return ok;
}

// Answers the next modal window, an F, with `work`.
template <class F>
void Then(vb::ScriptedPrompts& p, std::function<void(F&)> work) {
  p.AnswerModal([work](QDialog* d) {
    if (auto* f = dynamic_cast<F*>(d)) work(*f);
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wizard_shots <output folder> [language [picture ...]]\n");
    return 2;
  }
  QTemporaryDir root(QDir::tempPath() + "/wizardshots-XXXXXX");
  if (!root.isValid()) return 2;
  const QString r = root.path();
  for (const char* d : {"/home/Documents", "/config", "/data", "/cache", "/runtime", "/program"})
    QDir().mkpath(r + d);
  auto set = [](const char* name, const QString& value) { setenv(name, value.toLocal8Bit().constData(), 1); };
  set("HOME", r + "/home");
  set("XDG_CONFIG_HOME", r + "/config");
  set("XDG_DATA_HOME", r + "/data");
  set("XDG_CACHE_HOME", r + "/cache");
  set("XDG_RUNTIME_DIR", r + "/runtime");
  set("QT_QPA_PLATFORM", "offscreen");
  QFile::setPermissions(r + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  QApplication app(argc, argv);
  const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");
  for (int i = 3; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
  if (language != "en") suffix = "_" + language;
  QLocale::setDefault(QLocale(language == "nl"   ? QLocale::Dutch
                              : language == "fr" ? QLocale::French
                                                 : QLocale::English));
  out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  const QString program = r + "/program";
  const QString texts = QString(ALBUM_DATA_DIR) + "/lang/Text." + language + ".ini";
  if (!QFile::exists(texts)) {
    std::fprintf(stderr, "no language file %s\n", qPrintable(texts));
    return 2;
  }
  if (!CopyTree(ALBUM_DATA_DIR, program) || !QFile::remove(program + "/Text.ini") ||
      !QFile::copy(texts, program + "/Text.ini")) {
    std::fprintf(stderr, "cannot copy the program data\n");
    return 1;
  }
  vb::SetAppPath(program);
  InstallQtTranslations(language);

  // Two albums for the start dialog's list, one of them ordered.
  const QString albums =
      r + "/home/Documents/" + GetFromINI(GetFromINI("Partner", "sPartner"), "sMyAlbumsDir") + "/";
  for (const auto& [name, order] : {std::pair<QString, QString>{"Holiday 2026", ""}, {"Wedding", "100234"}}) {
    QDir().mkpath(albums + name);
    QFile f(albums + name + "/" + name + ".aml");
    if (f.open(QIODevice::WriteOnly))
      f.write(QStringLiteral("<ALBUM PAGETYPE=\"20A4\" ORDER=\"%1\" VERSION=\"2.9a\"/>").arg(order).toUtf8());
  }

  auto prompts = std::make_unique<vb::ScriptedPrompts>();
  vb::ScriptedPrompts& p = *prompts;
  vb::SetPrompts(std::move(prompts));
  InstallErrorReporter();
  WireProgram();

  // The start-up's offer, the start dialog and the album steps, as a user goes through them.
  Then<wizard::frmSample>(p, [](wizard::frmSample& f) {
    Save(&f, "wizard_sample");
    f.cmdNo_Click();
  });
  Then<wizard::frmWizard>(p, [](wizard::frmWizard& f) {
    Save(&f, "wizard_start_dialog");
    f.cmdOK_Click();
  });
  Then<wizard::frmNew1>(p, [](wizard::frmNew1& f) {
    f.txtName->Text("Summer");
    Save(&f, "wizard_new1");
    f.cmdNext_Click();
  });
  Then<wizard::frmNew2A>(p, [](wizard::frmNew2A& f) {
    Save(&f, "wizard_new2a");
    f.cmdNext_Click();
  });
  Then<wizard::frmNew3A>(p, [](wizard::frmNew3A& f) {
    Save(&f, "wizard_new3a");
    f.cmdNext_Click();
  });
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.Form_Load();
  w.showNormal();
  w.setGeometry(0, 0, 1280, 800);
  w.Form_Resize();
  // The folder tree from the home folder down, not from the file system's root.
  if (auto* tree = qobject_cast<QTreeView*>(w.FT1))
    if (auto* model = qobject_cast<QFileSystemModel*>(tree->model()))
      tree->setRootIndex(model->index(r + "/home"));
  w.ArrangePages();
  Save(&w, "wizard_new_album");

  // The other windows, each as it opens.
  Shot<wizard::frmNew2K>("wizard_new2k");
  Shot<wizard::frmNew2POSTER>("wizard_new2poster");
  Shot<wizard::frmNew2KAL>("wizard_new2kal");
  Shot<wizard::frmNew3KAL>("wizard_new3kal");
  Shot<wizard::frmNewSample>("wizard_new_sample");
  Shot<wizard::frmNewSampleKal>("wizard_new_sample_kal");
  Shot<wizard::frmPages>("wizard_pages");
  Shot<shell::frmSettings>("settings_dialog");
  shell::DestroyMainWindow();
  return failures == 0 ? 0 : 1;
}
