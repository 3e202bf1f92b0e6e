/*
 * Holds the dialogs of the start-up sample offer. frmSample asks yes or no and has a tick box.
 * frmNewSample takes the sample album's name. frmNewSampleKal takes a sample calendar's start
 * month and year. Each dialog closes through LeaveWindow, which records the exit kind in the
 * wizard's shared state.
 */
#pragma once
// The sample-product offer at start-up: frmSample, frmNewSample, frmNewSampleKal.

#include "platform/forms/forms.h"

namespace wizard {

class frmSample : public vb::Form {
 public:
  frmSample();
  vb::Frame* frmInfo = nullptr;
  vb::Label* lblInfo = nullptr;
  vb::CommandButton *cmdYes = nullptr, *cmdNo = nullptr;
  vb::CheckBox* chkSample = nullptr;
  void Form_Load() override;
  void cmdYes_Click();
  void cmdNo_Click();
};

class frmNewSample : public vb::Form {
 public:
  frmNewSample();
  vb::Label* lblName = nullptr;
  vb::TextBox* txtName = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOK_Click();
  void cmdCancel_Click();
};

class frmNewSampleKal : public vb::Form {
 public:
  frmNewSampleKal();
  vb::Label* lblBegin = nullptr;
  vb::ComboBox *cmbMonth = nullptr, *cmbYear = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
  void Form_Load() override;
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace wizard
