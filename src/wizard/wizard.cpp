#include "wizard/wizard.h"

#include <QDir>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_hooks.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "platform/fs_util.h"
#include "platform/vb_error.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_pages.h"
#include "wizard/frm_sample.h"
#include "wizard/frm_wizard.h"
#include "wizard/wizard_rules.h"

namespace wizard {

namespace {

struct Windows {
  vb::FormRef<frmWizard> manager;
  vb::FormRef<frmSample> sample;
  vb::FormRef<frmNewSample> newSample;
  vb::FormRef<frmNewSampleKal> newSampleKal;
  vb::FormRef<frmNew1> new1;
  vb::FormRef<frmNew2A> new2A;
  vb::FormRef<frmNew3A> new3A;
  vb::FormRef<frmNew2K> new2K;
  vb::FormRef<frmNew2POSTER> new2POSTER;
  vb::FormRef<frmNew2KAL> new2KAL;
  vb::FormRef<frmNew3KAL> new3KAL;
  vb::FormRef<frmPages> pages;
};

Windows& W() {
  static Windows w;
  return w;
}

void ShowStep(Step s) {
  Windows& w = W();
  switch (s) {
    case Step::Manager:
      w.manager->Show(vb::vbModal);
      break;
    case Step::Sample:
      w.sample->Show(vb::vbModal);
      break;
    case Step::NewSample:
      w.newSample->Show(vb::vbModal);
      break;
    case Step::NewSampleKal:
      w.newSampleKal->Show(vb::vbModal);
      break;
    case Step::New1:
      w.new1->Show(vb::vbModal);
      break;
    case Step::New2A:
      w.new2A->Show(vb::vbModal);
      break;
    case Step::New3A:
      w.new3A->Show(vb::vbModal);
      break;
    case Step::New2K:
      w.new2K->Show(vb::vbModal);
      break;
    case Step::New2POSTER:
      w.new2POSTER->Show(vb::vbModal);
      break;
    case Step::New2KAL:
      w.new2KAL->Show(vb::vbModal);
      break;
    case Step::New3KAL:
      w.new3KAL->Show(vb::vbModal);
      break;
    default:
      break;
  }
}

// Album creation takes the choices: the shared album state is set here, just
// before the call, and nowhere else.
void CreateProduct() {
  vb::Trap t("modWizard:CreateProduct");
  const WizardChoices& c = State().choices;
  album::AlbumState& st = album::Album();
  const QString dir = st.AlbumsDir;
  st.NewAlbumName = c.NewAlbumName;
  st.PageType = c.PageType;
  st.CoverType = CoverForProduct(c.PageType, c.Cover);
  if (c.PageType == QLatin1String("KALP")) {
    st.StartMonth = c.StartMonth;
    st.StartYear = c.StartYear;
  }
  t(2, [&] { album::CreateAlbum(c.NewAlbumName); });
  // A creation that failed before its file existed and did not open the album leaves
  // no folder behind that this run made; a folder the user had stays.
  t(3, [&] {
    const bool opened = album::Album().AlbumName == c.NewAlbumName;
    if (opened || vb::FileExists(album::AlbumPath(dir, c.NewAlbumName)) || !c.FolderMadeByRun) return;
    QDir folder(dir + c.NewAlbumName);
    if (folder.exists() && folder.isEmpty()) QDir(dir).rmdir(c.NewAlbumName);
  });
}

void OpenListedAlbum(const QString& name) {
  vb::Trap t("frmWizard:OpenListedAlbum");
  t(1, [&] {
    album::CallHook(album::Hooks().SelectFirstTab);
    album::CallHook(album::Hooks().SetPageTabCaption, Texts().modGlobal_sPage);
  });
  // AlbumName follows from a successful load only.
  t(4, [&] { album::LoadAlbum(album::AlbumPath(album::Album().AlbumsDir, name)); });
}

bool& Running() {
  static bool running = false;
  return running;
}

void Run(Step first, std::function<bool()> saveFirst) {
  if (Running()) return;  // one wizard at a time
  Running() = true;
  struct Done {
    ~Done() {
      Running() = false;
      State().SaveFirst = {};
    }
  } done;
  State().SaveFirst = std::move(saveFirst);
  Step s = first;
  while (s != Step::Done) {
    switch (s) {
      case Step::Create:
        CreateProduct();
        s = Step::Done;
        break;
      case Step::OpenFile:
        album::OpenAlbum();
        s = Step::Done;
        break;
      case Step::OpenListed:
        OpenListedAlbum(State().choices.ListedAlbum);
        s = Step::Done;
        break;
      default:
        State().move = StepExit::Cancel;
        ShowStep(s);
        s = NextStep(s, State().move, State().choices, IsQuend());
    }
  }
}

}  // namespace

void ShowWizard(std::function<bool()> saveFirst) {
  Run(Step::Manager, std::move(saveFirst));
}

void ShowNew1(std::function<bool()> saveFirst) {
  Run(Step::New1, std::move(saveFirst));
}

void ShowSample(std::function<bool()> saveFirst) {
  Run(Step::Sample, std::move(saveFirst));
}

void ShowPages() {
  W().pages.Unload();
  W().pages->Show(vb::vbModal);
}

frmWizard& StartDialog() {
  return *W().manager;
}

vb::Form* LoadedWindow(const char* name) {
  Windows& w = W();
  const QString n = QString::fromLatin1(name);
  for (vb::Form* f : std::initializer_list<vb::Form*>{
           w.manager.IfLoaded(), w.sample.IfLoaded(), w.newSample.IfLoaded(), w.newSampleKal.IfLoaded(),
           w.new1.IfLoaded(), w.new2A.IfLoaded(), w.new3A.IfLoaded(), w.new2K.IfLoaded(),
           w.new2POSTER.IfLoaded(), w.new2KAL.IfLoaded(), w.new3KAL.IfLoaded(), w.pages.IfLoaded()})
    if (f && f->Name() == n) return f;
  return nullptr;
}

void ResetWizard() {
  Windows& w = W();
  w.manager.Unload();
  w.sample.Unload();
  w.newSample.Unload();
  w.newSampleKal.Unload();
  w.new1.Unload();
  w.new2A.Unload();
  w.new3A.Unload();
  w.new2K.Unload();
  w.new2POSTER.Unload();
  w.new2KAL.Unload();
  w.new3KAL.Unload();
  w.pages.Unload();
  State() = WizardState{};
}

}  // namespace wizard
