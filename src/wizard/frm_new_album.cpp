// frmNew1, frmNew2A and frmNew3A: name and type, album format and cover, leaves.

#include "album/album_create.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "mainform/album_answers.h"
#include "platform/fs_util.h"
#include "platform/vb_error.h"
#include "wizard/frm_new_steps.h"
#include "wizard/wizard_rules.h"

namespace wizard {

namespace {

// Checks the name and makes its folder, held from here on; remembers whether this run
// made it.
bool TakeAlbumName(const QString& name) {
  // The folder handle is filled by CreateAlbumFolder; from here on the wizard's state holds it,
  // through FoldersMade or NameFolder.
  WizardState& s = State();
  std::shared_ptr<vb::HeldFolder> folder;
  // Fails both when CreateAlbumFolder reports failure and when it succeeds without handing back a
  // folder; either way NameFolder and NewAlbumName keep their previous values.
  if (!mainform::CreateAlbumFolder(name, &folder) || !folder) return false;
  // A folder made by this call is added to FoldersMade, so the state keeps every folder the
  // wizard's runs created, in the order they were made.
  if (folder->Made()) {
    s.FoldersMade.push_back(folder);
  } else {
    // A folder this run made, taken again after a step back, is still the one it made.
    for (const auto& made : s.FoldersMade)
      if (made->Path() == folder->Path() && made->IsAt(made->Path())) folder = made;
  }
  // The name and its folder are stored together, and only on success.
  s.NameFolder = folder;
  s.choices.NewAlbumName = name;
  return true;
}

}  // namespace

// On failure focus goes back to the name box with all its text selected, ready for retyping, and
// the caller stays on this step.
bool TakeNewAlbumName(vb::TextBox* txtName) {
  if (TakeAlbumName(txtName->Text())) return true;
  txtName->SetFocus();
  txtName->SelectAll();
  return false;
}

// The layout uses left, top, width and height in one unit throughout; the four type options sit
// inside frmNewType at tops 240, 600, 960 and 1320, 360 apart.
frmNew1::frmNew1() : StepForm(QStringLiteral("frmNew1"), kStepOneColumn, 6855) {
  vb::ContainerWidget* c = Client();
  lblName = new vb::Label("lblName", c);
  lblName->Move(120, 120, kStepColumn, 255);
  txtName = new vb::TextBox("txtName", c);
  txtName->Move(120, 360, kStepColumn, 285);
  frmNewType = MakeFrame(c, "frmNewType", 120, 840, kStepColumn, 1695);
  optNewType = MakeOptions(frmNewType, "optNewType", {240, 600, 960, 1320}, 120, kStepColumn - 150, 255,
                           [this](int i) { optNewType_Click(i); });
  // The first type option starts selected, so a selection normally exists when Next is pressed.
  optNewType[0]->Value(true);
  PlacePreview(120, 2640);
  PlacePrices(120, 5880);
  PlaceButtons(120, 6360);
}

void frmNew1::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew1_Me_Caption, tt.frmNew1_lblPrices_Caption, tt.frmNew1_lblPrices_ToolTipText,
                 tt.frmNew1_cmdBack_Caption, tt.frmNew1_cmdCancel_Caption, tt.frmNew1_cmdNext_Caption);
  // Each trapped block below carries its own step number, so a failure is reported by form,
  // handler and step.
  vb::Trap t("frmNew1:Form_Load");
  t(4, [&] {
    lblName->Caption(tt.frmNew1_lblName_Caption);
    txtName->ToolTipText(tt.frmNew1_txtName_ToolTipText);
    frmNewType->Caption(tt.frmNew1_frmNewType_Caption);
    const QString* caps[] = {&tt.frmNew1_optNewType0_Caption, &tt.frmNew1_optNewType1_Caption,
                             &tt.frmNew1_optNewType2_Caption, &tt.frmNew1_optNewType3_Caption};
    // The loop needs optNewType to have at least four entries, one per top given in the
    // constructor.
    for (int i = 0; i < 4; ++i) optNewType[i]->Caption(*caps[i]);
  });
  // The preview at load is always the kAlbum type's, whichever option is selected at that moment.
  t(5, [&] { ShowPreview(TypePreview(kAlbum)); });
  // When IsQuend() holds, the poster option stays visible and the layout is left as the
  // constructor built it.
  if (IsQuend()) return;
  // No poster: close the gap its option leaves.
  t(6, [&] {
    // d is the spacing between the third and fourth options: with the constructor's tops 960 and
    // 1320 it is 360. The frame, every control below it and the form itself then shrink or move up
    // by that amount.
    const double d = optNewType[3]->Top() - optNewType[2]->Top();
    optNewType[3]->Visible(false);
    frmNewType->Height(frmNewType->Height() - d);
    imgProduct->Top(imgProduct->Top() - d);
    lblPrices->Top(lblPrices->Top() - d);
    cmdBack->Top(cmdBack->Top() - d);
    // Cancel and Next are aligned to Back's new top rather than shifted by d on their own, so the
    // three buttons stay on one line.
    cmdCancel->Top(cmdBack->Top());
    cmdNext->Top(cmdBack->Top());
    Height(Height() - d);
  });
}

void frmNew1::Form_Activate() {
  txtName->SetFocus();  // first in the tab order
}

void frmNew1::optNewType_Click(int Index) {
  ShowPreviewQuietly(TypePreview(Index));
}

QString frmNew1::PriceKind() const {
  // A value that matches no case, including a negative one and the poster option, yields
  // "posters".
  switch (SelectedOption(optNewType)) {
    case kCalendar:
      return QStringLiteral("calendars");
    case kCard:
      return QStringLiteral("cards");
    case kAlbum:
      return QStringLiteral("albums");
    default:
      return QStringLiteral("posters");  // no page of its own
  }
}

void frmNew1::cmdNext_Click() {
  vb::Trap t("frmNew1:cmdNext_Click");
  bool ok = false;
  // ok becomes true only when TakeNewAlbumName succeeds; otherwise the wizard stays on this step
  // with the name box focused.
  t(1, [&] { ok = TakeNewAlbumName(txtName); });
  if (!ok) return;
  // A negative selection is clamped to 0, the first type.
  State().choices.Type = std::max(0, SelectedOption(optNewType));
  t(3, [&] { Leave(StepExit::Next, false); });
}

// The width holds the format frame on the left plus a second column starting at left 3480 for
// preview, prices and buttons.
frmNew2A::frmNew2A() : StepForm(QStringLiteral("frmNew2A"), 3480 + kStepColumn + 120, 4815) {
  vb::ContainerWidget* c = Client();
  frmNewFormat = MakeFrame(c, "frmNewFormat", 120, 120, 3135, 4575);
  // Six format options, 720 apart and 615 high each.
  optNewFormat = MakeOptions(frmNewFormat, "optNewFormat", {240, 960, 1680, 2400, 3120, 3840}, 120, 2985, 615,
                             [this](int i) { optNewFormat_Click(i); });
  optNewFormat[kDefaultAlbumFormat]->Value(true);
  PlacePreview(3480, 240);
  PlacePrices(3480, 3720);
  PlaceButtons(3480, 4320);
}

void frmNew2A::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew2A_Me_Caption, tt.frmNew2A_lblPrices_Caption, tt.frmNew2A_lblPrices_ToolTipText,
                 tt.frmNew2A_cmdBack_Caption, tt.frmNew2A_cmdCancel_Caption, tt.frmNew2A_cmdNext_Caption);
  vb::Trap t("frmNew2A:Form_Load");
  t(4, [&] {
    frmNewFormat->Caption(tt.frmNew2A_frmNewFormat_Caption);
    const QString* caps[] = {&tt.frmNew2A_optNewFormat0_Caption, &tt.frmNew2A_optNewFormat1_Caption,
                             &tt.frmNew2A_optNewFormat2_Caption, &tt.frmNew2A_optNewFormat3_Caption,
                             &tt.frmNew2A_optNewFormat4_Caption, &tt.frmNew2A_optNewFormat5_Caption};
    // caps has six entries, so kAlbumFormatChoices must not exceed six.
    for (int i = 0; i < kAlbumFormatChoices; ++i) optNewFormat[i]->Caption(*caps[i]);
  });
  t(5, [&] { ShowPreview(AlbumFormatChoice(kDefaultAlbumFormat).preview); });
}

void frmNew2A::optNewFormat_Click(int Index) {
  ShowPreviewQuietly(AlbumFormatChoice(Index).preview);
}

void frmNew2A::cmdNext_Click() {
  vb::Trap t("frmNew2A:cmdNext_Click");
  const int i = SelectedOption(optNewFormat);
  // With no format selected nothing is stored and the step stays.
  if (i < 0) return;
  // Format and cover are taken from the same table entry, so they always match each other.
  State().choices.NewFormat = AlbumFormatChoice(i).format;
  State().choices.Cover = AlbumFormatChoice(i).cover;
  t(2, [&] { Leave(StepExit::Next, false); });
}

frmNew3A::frmNew3A() : StepForm(QStringLiteral("frmNew3A"), kStepOneColumn, 3975) {
  vb::ContainerWidget* c = Client();
  lblPages = new vb::Label("lblPages", c);
  lblPages->Move(120, 120, kStepColumn, 255);
  cmbPages = new vb::ComboBox("cmbPages", c);
  cmbPages->Move(120, 480, 735, 315);
  lblExample = new vb::Label("lblExample", c);
  lblExample->Move(960, 480, kStepColumn - 840, 255);
  lblRemark = new vb::Label("lblRemark", c);
  lblRemark->Move(120, 960, kStepColumn, 495);
  lblRemark->WordWrap(true);
  frmNewRecto = MakeFrame(c, "frmNewRecto", 120, 1560, kStepColumn, 1215);
  // The recto options get no click handler; only Next reads them.
  optNewRecto = MakeOptions(frmNewRecto, "optNewRecto", {240, 720}, 120, kStepColumn - 150, 375);
  optNewRecto[0]->Value(true);
  PlacePrices(120, 3000);
  PlaceButtons(120, 3480);
}

void frmNew3A::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew3A_Me_Caption, tt.frmNew3A_lblPrices_Caption, tt.frmNew3A_lblPrices_ToolTipText,
                 tt.frmNew3A_cmdBack_Caption, tt.frmNew3A_cmdCancel_Caption, tt.frmNew3A_cmdNext_Caption);
  vb::Trap t("frmNew3A:Form_Load");
  t(4, [&] {
    lblPages->Caption(tt.frmNew3A_lblPages_Caption);
    lblExample->Caption(tt.frmNew3A_lblExample_Caption);
    lblRemark->Caption(tt.frmNew3A_lblRemark_Caption);
    frmNewRecto->Caption(tt.frmNew3A_frmNewRecto_Caption);
    optNewRecto[0]->Caption(tt.frmNew3A_optNewRecto0_Caption);
    optNewRecto[1]->Caption(tt.frmNew3A_optNewRecto1_Caption);
  });
  t(5, [&] {
    const WizardChoices& ch = State().choices;
    cmbPages->Clear();
    // The leaf counts offered depend on the format and cover chosen in frmNew2A, so the list is
    // rebuilt each time Form_Load runs.
    for (const QString& n : LeafCounts(ch.NewFormat, ch.Cover)) cmbPages->AddItem(n);
    // The text is set to 20 whether or not 20 is among the counts just listed.
    cmbPages->Text(QStringLiteral("20"));
  });
}

void frmNew3A::cmdNext_Click() {
  vb::Trap t("frmNew3A:cmdNext_Click");
  WizardChoices& ch = State().choices;
  const int sides = SelectedOption(optNewRecto);
  // sides == 1 means the second recto option. With no selection, PageType keeps its earlier value,
  // yet the step still leaves.
  if (sides >= 0) ch.PageType = ComposePageType(cmbPages->Text(), ch.NewFormat, sides == 1);
  t(2, [&] { Leave(StepExit::Next, true); });
}

void frmNew3A::cmdBack_Click() {
  vb::Trap t("frmNew3A:cmdBack_Click");
  t(1, [&] { Leave(StepExit::Back, true); });
}

}  // namespace wizard
