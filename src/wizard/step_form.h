#pragma once
// What every wizard window shares: the wizard's running state, and for the step
// windows the three buttons, the price link and the preview picture.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/fs_util.h"
#include "wizard/wizard.h"
#include "wizard/wizard_flow.h"

namespace wizard {

// The wizard's state while it runs, and between runs.
struct WizardState {
  WizardChoices choices;
  StepExit move = StepExit::Cancel;  // how the window shown last was left
  // What the main window does for the wizard while it runs.
  MainWindowCalls Calls;
  // Album folders this run's name steps made, held as made (a folder that existed before
  // is the user's); those no album took go when the run ends, if still empty.
  std::vector<std::shared_ptr<vb::HeldFolder>> FoldersMade;
  // The folder of the name taken last, held since its step: the new album's.
  std::shared_ptr<vb::HeldFolder> NameFolder;
};
WizardState& State();

// Leaves a wizard window: hidden (it keeps its state) or closed (built afresh next
// time); the controller reads the move.
void LeaveWindow(vb::Form* form, StepExit m, bool close);

// True for the partner with posters and the calendar sample.
bool IsQuend();

// An option array in a frame: element i named name(i), at `left` and tops[i].
std::vector<vb::OptionButton*> MakeOptions(vb::ContainerWidget* frame, const QString& name,
                                           const std::vector<double>& tops, double left, double w, double h,
                                           const std::function<void(int)>& click = {});
// The first option set, or -1.
int SelectedOption(const std::vector<vb::OptionButton*>& options);
// A frame with its place.
vb::Frame* MakeFrame(vb::ContainerWidget* c, const QString& name, double l, double t, double w, double h);

// The width of a step window's column of controls: three buttons wide enough for the
// longest of their texts in every language, and the room beside them.
constexpr double kStepButtonWidth = 1290;
constexpr double kStepButtonGap = 90;
constexpr double kStepColumn = 3 * kStepButtonWidth + 2 * kStepButtonGap;
// A window of one column: the column and its margins.
constexpr double kStepOneColumn = kStepColumn + 240;

// Base of the step windows: buttons cmdBack, cmdCancel, cmdNext in a row of the column's
// width, the price link and the preview picture.
class StepForm : public vb::Form {
 public:
  StepForm(const QString& name, double clientW, double clientH);

  vb::CommandButton* cmdBack = nullptr;
  vb::CommandButton* cmdCancel = nullptr;
  vb::CommandButton* cmdNext = nullptr;
  vb::Label* lblPrices = nullptr;
  vb::Image* imgProduct = nullptr;

  virtual void cmdNext_Click() = 0;
  virtual void cmdBack_Click();
  virtual void cmdCancel_Click();
  void lblPrices_Click();
  void lblPrices_MouseMove();

 protected:
  // Each in a column of kStepColumn twips starting at `left`; the preview is centred.
  void PlaceButtons(double left, double top);
  void PlacePrices(double left, double top);
  void PlacePreview(double left, double top);
  // Icon, title, button and price-link texts, and the link's look.
  void SetCommonTexts(const QString& caption, const QString& prices, const QString& pricesTip,
                      const QString& back, const QString& cancel, const QString& next);
  // Loads a preview picture of the program folder; a missing file raises.
  void ShowPreview(const QString& relative);
  // The same for an option click, which reports nothing: a missing file leaves the
  // preview empty.
  void ShowPreviewQuietly(const QString& relative);
  // The kind of price page: "albums", "calendars", "cards", or "" (partner address only).
  virtual QString PriceKind() const = 0;
  // Leaves the step: hidden (keeps its state) or closed (built afresh next time).
  void Leave(StepExit m, bool close);

 private:
  QObject* handOff_ = nullptr;  // takes the link's hand away off the link
};

}  // namespace wizard
