/*
 * Writes an order on CD as a folder on the desktop named by a time stamp, holding the album file,
 * its used pictures and a details text. Afterwards it deletes the album's unused pictures and
 * shows the done message.
 */
#include "order/order_cd.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/failure_texts.h"
#include "app/text_table.h"
#include "order/order_rules.h"
#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace order {

QString DesktopFolder() {
  QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // If Qt reports no desktop location, the home folder's Desktop is used, and it is created if it
  // is missing.
  if (d.isEmpty()) d = QDir::homePath() + "/Desktop";
  QDir().mkpath(d);
  return QDir::cleanPath(d);
}

bool WriteCdOrder(const OrderAlbum& a, const CustomerDetails& d, QString* folderOut) {
  auto fail = [](Failure what, const QString& path) {
    ShowFailure(what, {path});
    return false;
  };
  const QString base = DesktopFolder() + "/" + Texts().OrderCDDir;
  if (!QDir().mkpath(base)) return fail(Failure::CreateFolder, base);
  // A folder of this second already holds an order: the next free second names this one.
  QDateTime when = QDateTime::currentDateTime();
  QString stamp = OrderStamp(when);
  while (QFileInfo::exists(base + "/" + stamp)) stamp = OrderStamp(when = when.addSecs(1));
  const QString folder = base + "/" + stamp;
  if (!QDir().mkpath(folder)) return fail(Failure::CreateFolder, folder);
  if (folderOut) *folderOut = folder;

  auto copy = [&](const QString& from, const QString& to) {
    try {
      vb::CopyFile(from, to, true);
      return true;
    } catch (const vb::VbError&) {
      return fail(Failure::CopyFile, from);
    }
  };
  // The album file is copied under the stamp's name and the pictures under their own names. The
  // first failed copy shows its box and ends the order with false.
  if (!copy(a.File(), folder + "/" + stamp + ".aml")) return false;
  for (const QString& f : UsedPictures(a, FolderFiles(a), false))
    if (!copy(a.Folder() + "/" + f, folder + "/" + f)) return false;
  const QString details = folder + "/" + stamp + ".txt";
  if (!vb::WriteFileAtomic(details, CdDetailsFile(d.first, d.last, d.mail, Texts().PartnerCode)))
    return fail(Failure::WriteFile, details);
  // Unused pictures are deleted only after every file has been written.
  DeleteUnusedPictures(a);
  return true;
}

void ShowCdOrderDone() {
  QString ok1 = GetFromINI(QStringLiteral("frmOrderCD"), QStringLiteral("OK1"));
  QString ok3 = GetFromINI(QStringLiteral("frmOrderCD"), QStringLiteral("OK3"));
  // For the UK partner, the address in OK1 and in OK3 is replaced. OK3 is the box's title.
  if (IsUkPartner()) {
    ok1.replace(kMakerAddress, kUkPartnerAddress);
    ok3.replace(kMakerAddress, kUkPartnerAddress);
  }
  vb::prompts().MsgBox(ok1 + " " + GetFromINI(QStringLiteral("frmOrderCD"), QStringLiteral("OK2")),
                       vb::vbInformation, ok3);
}

}  // namespace order
