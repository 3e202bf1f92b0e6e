#pragma once
// The step windows of the new-product wizard.

#include <vector>

#include "wizard/step_form.h"

namespace wizard {

// Name and product type.
class frmNew1 : public StepForm {
 public:
  frmNew1();
  vb::Label* lblName = nullptr;
  vb::TextBox* txtName = nullptr;
  vb::Frame* frmNewType = nullptr;
  std::vector<vb::OptionButton*> optNewType;
  void Form_Load() override;
  void Form_Activate() override;
  void optNewType_Click(int Index);
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override;
};

// Album format and cover.
class frmNew2A : public StepForm {
 public:
  frmNew2A();
  vb::Frame* frmNewFormat = nullptr;
  std::vector<vb::OptionButton*> optNewFormat;
  void Form_Load() override;
  void optNewFormat_Click(int Index);
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override { return QStringLiteral("albums"); }
};

// Leaves and printed sides; built afresh from the chosen format each time.
class frmNew3A : public StepForm {
 public:
  frmNew3A();
  vb::Label *lblPages = nullptr, *lblExample = nullptr, *lblRemark = nullptr;
  vb::ComboBox* cmbPages = nullptr;
  vb::Frame* frmNewRecto = nullptr;
  std::vector<vb::OptionButton*> optNewRecto;
  void Form_Load() override;
  void cmdNext_Click() override;
  void cmdBack_Click() override;

 protected:
  QString PriceKind() const override { return QStringLiteral("albums"); }
};

// Card format.
class frmNew2K : public StepForm {
 public:
  frmNew2K();
  vb::Frame* frmNewFormat = nullptr;
  std::vector<vb::OptionButton*> optNewFormat;
  void Form_Load() override;
  void optNewFormat_Click(int Index);
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override { return QStringLiteral("cards"); }
};

// Poster orientation.
class frmNew2POSTER : public StepForm {
 public:
  frmNew2POSTER();
  vb::Frame* frmOrientation = nullptr;
  std::vector<vb::OptionButton*> optOrientation;
  void Form_Load() override;
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override { return {}; }
};

// Calendar format.
class frmNew2KAL : public StepForm {
 public:
  frmNew2KAL();
  vb::Frame* frmNewFormat = nullptr;
  std::vector<vb::OptionButton*> optNewFormat;
  void Form_Load() override;
  void optNewFormat_Click(int Index);
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override { return QStringLiteral("calendars"); }

 private:
  void ShowNextOrFinish();
};

// Calendar start month and year.
class frmNew3KAL : public StepForm {
 public:
  frmNew3KAL();
  vb::Label* lblBegin = nullptr;
  vb::ComboBox *cmbMonth = nullptr, *cmbYear = nullptr;
  void Form_Load() override;
  void cmdNext_Click() override;

 protected:
  QString PriceKind() const override { return QStringLiteral("calendars"); }
};

// Checks the typed name and makes the album folder (the wizard's name); on a refusal
// the field gets the focus with its whole text selected.
bool TakeNewAlbumName(vb::TextBox* txtName);

// Fills the month list (current month selected) and the year list (this year and
// the four following, this year selected).
void FillMonthAndYear(vb::ComboBox* cmbMonth, vb::ComboBox* cmbYear);
// The start month and year the two lists hand over.
void TakeMonthAndYear(const vb::ComboBox* cmbMonth, const vb::ComboBox* cmbYear, WizardChoices& c);

}  // namespace wizard
