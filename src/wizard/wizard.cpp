#include "wizard/wizard.h"

#include <QDir>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "mainform/album_answers.h"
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

// The window of a step; `load` creates it when it is not loaded.
vb::Form* WindowOf(Step s, bool load) {
  Windows& w = W();
  auto get = [load](auto& ref) -> vb::Form* { return load ? &ref.Get() : ref.IfLoaded(); };
  switch (s) {
    case Step::Manager:
      return get(w.manager);
    case Step::Sample:
      return get(w.sample);
    case Step::NewSample:
      return get(w.newSample);
    case Step::NewSampleKal:
      return get(w.newSampleKal);
    case Step::New1:
      return get(w.new1);
    case Step::New2A:
      return get(w.new2A);
    case Step::New3A:
      return get(w.new3A);
    case Step::New2K:
      return get(w.new2K);
    case Step::New2POSTER:
      return get(w.new2POSTER);
    case Step::New2KAL:
      return get(w.new2KAL);
    case Step::New3KAL:
      return get(w.new3KAL);
    default:
      return nullptr;
  }
}

constexpr Step kWindows[] = {Step::Manager,    Step::Sample,  Step::NewSample, Step::NewSampleKal,
                             Step::New1,       Step::New2A,   Step::New3A,     Step::New2K,
                             Step::New2POSTER, Step::New2KAL, Step::New3KAL};

void ShowStep(Step s) {
  if (vb::Form* f = WindowOf(s, true)) f->Show(vb::vbModal);
}

// Album creation takes the choices: the shared album state is set here, just
// before the call, and nowhere else.
void CreateProduct() {
  vb::Trap t("modWizard:CreateProduct");
  const WizardChoices& c = State().choices;
  album::AlbumState& st = album::Album();
  st.NewAlbumName = c.NewAlbumName;
  st.PageType = c.PageType;
  st.CoverType = CoverForProduct(c.PageType, c.Cover);
  if (c.PageType == QLatin1String("KALP")) {
    st.StartMonth = c.StartMonth;
    st.StartYear = c.StartYear;
  }
  t(2, [&] {
    if (State().Calls.createAlbum) State().Calls.createAlbum(c.NewAlbumName, State().NameFolder);
  });
}

// A new album that was not made leaves nothing behind: the folders this run's name
// step made and no open album took (the run was cancelled, went back to another name,
// or the creation failed before its file was written) go again. A folder the user had,
// or one that holds anything, stays.
void RemoveUnusedFolders() {
  WizardState& s = State();
  const QString open = album::AlbumOpen() ? QDir::cleanPath(album::AlbumFolder()) : QString();
  // Below each folder's handle: only the folder made, from its own place, when empty.
  for (const auto& folder : std::as_const(s.FoldersMade))
    if (folder->Path() != open) folder->RemoveIfEmpty();
  s.FoldersMade.clear();
  s.NameFolder.reset();
}

// The steps that name and shape a new product start empty once a product was made:
// the next use of the wizard does not offer the name and choices of the last one.
void UnloadNewSteps() {
  for (Step s : kWindows)
    if (s != Step::Manager && s != Step::Sample)
      if (vb::Form* f = WindowOf(s, false)) f->Unload();
}

// AlbumName follows from a successful load only.
void OpenAlbumFile(const QString& path) {
  if (!path.isEmpty() && State().Calls.openAlbum) State().Calls.openAlbum(path);
}

bool& Running() {
  static bool running = false;
  return running;
}

void Run(Step first, MainWindowCalls calls) {
  if (Running()) return;  // one wizard at a time
  Running() = true;
  struct Done {
    ~Done() {
      vb::Trap::Quiet([] { RemoveUnusedFolders(); });
      Running() = false;
      State().Calls = {};
    }
  } done;
  State().Calls = std::move(calls);
  Step s = first;
  while (s != Step::Done) {
    switch (s) {
      case Step::Create:
        CreateProduct();
        UnloadNewSteps();
        s = Step::Done;
        break;
      case Step::OpenFile:
        OpenAlbumFile(mainform::AskAlbumFile());
        s = Step::Done;
        break;
      case Step::OpenListed:
        OpenAlbumFile(album::AlbumPath(album::Album().AlbumsDir, State().choices.ListedAlbum));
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

void ShowWizard(MainWindowCalls calls) {
  Run(Step::Manager, std::move(calls));
}

void ShowNew1(MainWindowCalls calls) {
  Run(Step::New1, std::move(calls));
}

void ShowSample(MainWindowCalls calls) {
  Run(Step::Sample, std::move(calls));
}

PagesChange ShowPages() {
  W().pages.Unload();
  PagesChange change;
  W().pages->change = &change;
  W().pages->Show(vb::vbModal);
  return change;
}

frmWizard& StartDialog() {
  return *W().manager;
}

void ResetWizard() {
  for (Step s : kWindows)
    if (vb::Form* f = WindowOf(s, false)) f->Unload();
  W().pages.Unload();
  State() = WizardState{};
}

}  // namespace wizard
