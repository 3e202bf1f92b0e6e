#pragma once
// frmOrderInternet and frmOrderCD: the customer's details before an order by upload
// or on CD, checked, kept in the settings and handed to the order.

#include "order/order_state.h"
#include "platform/forms/forms.h"

namespace order {

// The fields and buttons both dialogs share, for the album the dialog orders; `name`
// is the dialog's language section.
class OrderDialog : public vb::Form {
 public:
  OrderDialog(const QString& name, double height, const OrderAlbum& album);
  vb::Frame* frmInfo = nullptr;
  vb::Label *lblInfo = nullptr, *lblFirst = nullptr, *lblLast = nullptr, *lblMail = nullptr;
  vb::TextBox *txtFirst = nullptr, *txtLast = nullptr, *txtMail = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

  void Form_Load() override;
  virtual void cmdOK_Click() = 0;
  void cmdCancel_Click();
  // The fields and buttons disabled while the order is under way (true), enabled again.
  void ShowBusy(bool busy);

 protected:
  // The field check; false after its box was shown and the focus moved.
  bool CheckFields(const CustomerDetails& d);
  virtual void SetCaptions() = 0;
  // The caption "'<album name>' <words>": the dialog widens for a long album name, up
  // to about twice its width, and a name longer still is shortened with "…", so that
  // the title bar shows the fixed words whole.
  void FitTitle(const QString& albumName, const QString& words);

  const OrderAlbum album_;

 private:
  void SetFieldsEnabled(bool on);
};

class frmOrderInternet : public OrderDialog {
 public:
  explicit frmOrderInternet(const OrderAlbum& album);
  void cmdOK_Click() override;
  QString OrderFirst, OrderLast, OrderMail;

 protected:
  void SetCaptions() override;
};

class frmOrderCD : public OrderDialog {
 public:
  explicit frmOrderCD(const OrderAlbum& album);
  void cmdOK_Click() override;

 protected:
  void SetCaptions() override;
};

// Shows the dialog modally for the album; its OK goes on to the upload or the CD order.
void ShowOrderInternet(const OrderAlbum& album);
void ShowOrderCD(const OrderAlbum& album);

}  // namespace order
