// frmNew2K, frmNew2POSTER, frmNew2KAL and frmNew3KAL: cards, posters and calendars.

#include <QDate>

#include "app/text_table.h"
#include "platform/vb_error.h"
#include "wizard/frm_new_steps.h"
#include "wizard/wizard_rules.h"

namespace wizard {

// Month names come from row 2 of MonthTable, indexed 1 to 12, and the current month is
// preselected.
void FillMonthAndYear(vb::ComboBox* cmbMonth, vb::ComboBox* cmbYear) {
  const QDate today = QDate::currentDate();
  cmbMonth->Clear();
  for (int m = 1; m <= 12; ++m) cmbMonth->AddItem(Texts().MonthTable[2][m]);
  cmbMonth->Text(Texts().MonthTable[2][today.month()]);
  cmbYear->Clear();
  // Five years are offered, from the current year to four years on, with the current year
  // preselected.
  for (int y = today.year(); y <= today.year() + 4; ++y) cmbYear->AddItem(QString::number(y));
  cmbYear->Text(QString::number(today.year()));
}

void TakeMonthAndYear(const vb::ComboBox* cmbMonth, const vb::ComboBox* cmbYear, WizardChoices& c) {
  // The month is passed as the list index together with the current month, and StartMonthText
  // turns them into the stored text; the year is stored as the box's text, unchecked here.
  c.StartMonth = StartMonthText(cmbMonth->ListIndex(), QDate::currentDate().month());
  c.StartYear = cmbYear->Text();
}

// Three card formats, 360 apart, each 255 high.
frmNew2K::frmNew2K() : StepForm(QStringLiteral("frmNew2K"), kStepOneColumn, 5775) {
  frmNewFormat = MakeFrame(Client(), "frmNewFormat", 120, 120, kStepColumn, 1335);
  optNewFormat = MakeOptions(frmNewFormat, "optNewFormat", {240, 600, 960}, 120, kStepColumn - 150, 255,
                             [this](int i) { optNewFormat_Click(i); });
  optNewFormat[0]->Value(true);
  PlacePreview(120, 1560);
  PlacePrices(120, 4800);
  PlaceButtons(120, 5280);
}

void frmNew2K::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew2K_Me_Caption, tt.frmNew2K_lblPrices_Caption, tt.frmNew2K_lblPrices_ToolTipText,
                 tt.frmNew2K_cmdBack_Caption, tt.frmNew2K_cmdCancel_Caption, tt.frmNew2K_cmdNext_Caption);
  vb::Trap t("frmNew2K:Form_Load");
  t(4, [&] {
    frmNewFormat->Caption(tt.frmNew2K_frmNewFormat_Caption);
    optNewFormat[0]->Caption(tt.frmNew2K_optNewFormat0_Caption);
    optNewFormat[1]->Caption(tt.frmNew2K_optNewFormat1_Caption);
    optNewFormat[2]->Caption(tt.frmNew2K_optNewFormat2_Caption);
  });
  // CardPreview(0) matches the option selected by default in the constructor.
  t(5, [&] { ShowPreview(CardPreview(0)); });
}

void frmNew2K::optNewFormat_Click(int Index) {
  ShowPreviewQuietly(CardPreview(Index));
}

void frmNew2K::cmdNext_Click() {
  vb::Trap t("frmNew2K:cmdNext_Click");
  const int i = SelectedOption(optNewFormat);
  // With no selection, PageType keeps its earlier value, but the step still leaves.
  if (i >= 0) State().choices.PageType = CardPageType(i);
  t(2, [&] { Leave(StepExit::Next, true); });
}

// This step has no preview; prices and buttons follow the orientation frame directly.
frmNew2POSTER::frmNew2POSTER() : StepForm(QStringLiteral("frmNew2POSTER"), kStepOneColumn, 2175) {
  frmOrientation = MakeFrame(Client(), "frmOrientation", 120, 120, kStepColumn, 975);
  optOrientation = MakeOptions(frmOrientation, "optOrientation", {240, 600}, 120, kStepColumn - 150, 255);
  // The second orientation starts selected.
  optOrientation[1]->Value(true);
  PlacePrices(120, 1200);
  PlaceButtons(120, 1680);
}

void frmNew2POSTER::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew2POSTER_Me_Caption, tt.frmNew2POSTER_lblPrices_Caption,
                 tt.frmNew2POSTER_lblPrices_ToolTipText, tt.frmNew2POSTER_cmdBack_Caption,
                 tt.frmNew2POSTER_cmdCancel_Caption, tt.frmNew2POSTER_cmdNext_Caption);
  vb::Trap t("frmNew2POSTER:Form_Load");
  t(4, [&] {
    frmOrientation->Caption(tt.frmNew2POSTER_frmOrientation_Caption);
    optOrientation[0]->Caption(tt.frmNew2POSTER_optOrientation0_Caption);
    optOrientation[1]->Caption(tt.frmNew2POSTER_optOrientation1_Caption);
  });
}

void frmNew2POSTER::cmdNext_Click() {
  vb::Trap t("frmNew2POSTER:cmdNext_Click");
  const int i = SelectedOption(optOrientation);
  if (i >= 0) State().choices.PageType = PosterPageType(i);
  t(2, [&] { Leave(StepExit::Next, true); });
}

frmNew2KAL::frmNew2KAL() : StepForm(QStringLiteral("frmNew2KAL"), kStepOneColumn, 5895) {
  // Two lines for each format: the texts say what the pages hold.
  frmNewFormat = MakeFrame(Client(), "frmNewFormat", 120, 120, kStepColumn, 1455);
  // Two options 600 apart, each 495 high so its caption fits on two lines.
  optNewFormat = MakeOptions(frmNewFormat, "optNewFormat", {240, 840}, 120, kStepColumn - 150, 495,
                             [this](int i) { optNewFormat_Click(i); });
  // The second option (KALP) starts selected, matching the CalendarPreview(1) shown at load.
  optNewFormat[1]->Value(true);
  PlacePreview(120, 1680);
  PlacePrices(120, 4920);
  PlaceButtons(120, 5400);
}

void frmNew2KAL::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew2KAL_Me_Caption, tt.frmNew2KAL_lblPrices_Caption,
                 tt.frmNew2KAL_lblPrices_ToolTipText, tt.frmNew2KAL_cmdBack_Caption,
                 tt.frmNew2KAL_cmdCancel_Caption, tt.frmNew2KAL_cmdNext_Caption);
  vb::Trap t("frmNew2KAL:Form_Load");
  t(4, [&] {
    frmNewFormat->Caption(tt.frmNew2KAL_frmNewFormat_Caption);
    optNewFormat[0]->Caption(tt.frmNew2KAL_optNewFormat0_Caption);
    optNewFormat[1]->Caption(tt.frmNew2KAL_optNewFormat1_Caption);
  });
  t(5, [&] { ShowPreview(CalendarPreview(1)); });
  // The Next button's caption has to match the default selection already at load, not only after a
  // click.
  t(6, [&] { ShowNextOrFinish(); });
}

void frmNew2KAL::optNewFormat_Click(int Index) {
  ShowPreviewQuietly(CalendarPreview(Index));
  ShowNextOrFinish();
}

// KAL ends the wizard here, KALP has its start month still to come.
void frmNew2KAL::ShowNextOrFinish() {
  const TextTable& tt = Texts();
  // Option 0 (KAL) shows the finish caption; any other value, including no selection, shows Next.
  cmdNext->Caption(SelectedOption(optNewFormat) == 0 ? tt.frmNew2KAL_cmdFinish_Caption
                                                     : tt.frmNew2KAL_cmdNext_Caption);
}

void frmNew2KAL::cmdNext_Click() {
  vb::Trap t("frmNew2KAL:cmdNext_Click");
  const int i = SelectedOption(optNewFormat);
  // With no selection, nothing is stored and the step stays.
  if (i < 0) return;
  WizardChoices& c = State().choices;
  c.Kalp = i == 1;
  c.PageType = c.Kalp ? QStringLiteral("KALP") : QStringLiteral("KAL");
  // KAL is made at once; KALP goes on to its start month.
  t(2, [&] { Leave(StepExit::Next, !c.Kalp); });
}

frmNew3KAL::frmNew3KAL() : StepForm(QStringLiteral("frmNew3KAL"), kStepOneColumn, 2175) {
  vb::ContainerWidget* c = Client();
  lblBegin = new vb::Label("lblBegin", c);
  lblBegin->Move(120, 120, kStepColumn, 255);
  cmbMonth = new vb::ComboBox("cmbMonth", c);
  cmbMonth->Move(120, 480, kStepColumn - 1080, 315);
  cmbYear = new vb::ComboBox("cmbYear", c);
  // The year box is 975 wide and placed so that its right edge falls at 120 + kStepColumn, the
  // right edge of the column.
  cmbYear->Move(120 + kStepColumn - 975, 480, 975, 315);
  PlacePrices(120, 1200);
  PlaceButtons(120, 1680);
}

void frmNew3KAL::Form_Load() {
  const TextTable& tt = Texts();
  SetCommonTexts(tt.frmNew3KAL_Me_Caption, tt.frmNew3KAL_lblPrices_Caption,
                 tt.frmNew3KAL_lblPrices_ToolTipText, tt.frmNew3KAL_cmdBack_Caption,
                 tt.frmNew3KAL_cmdCancel_Caption, tt.frmNew3KAL_cmdNext_Caption);
  vb::Trap t("frmNew3KAL:Form_Load");
  t(4, [&] { lblBegin->Caption(tt.frmNew3KAL_lblBegin_Caption); });
  // The month and year lists are rebuilt from today's date on each load.
  t(5, [&] { FillMonthAndYear(cmbMonth, cmbYear); });
}

void frmNew3KAL::cmdNext_Click() {
  vb::Trap t("frmNew3KAL:cmdNext_Click");
  // Month and year are written straight into the wizard's choices before the step leaves.
  t(1, [&] { TakeMonthAndYear(cmbMonth, cmbYear, State().choices); });
  t(3, [&] { Leave(StepExit::Next, true); });
}

}  // namespace wizard
