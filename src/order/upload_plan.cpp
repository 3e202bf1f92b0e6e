/*
 * Turns an album, a customer and a stamp into an upload plan. Missing or invalid details stop it
 * first; otherwise it lists the remote folders, the files in sending order and the notification's
 * fields.
 */
#include "order/upload_plan.h"

#include <QFileInfo>

#include "app/text_table.h"

namespace order {

UploadPlan PlanUpload(const OrderAlbum& a, const CustomerDetails& c, const QString& stamp,
                      const QStringList& folderFiles) {
  UploadPlan p;
  if (c.first.isEmpty() || c.last.isEmpty() || c.mail.isEmpty() || a.albumsDir.isEmpty() ||
      a.albumName.isEmpty() || !a.doc || !IsValidEmail(c.mail))
    return p;
  p.start = true;
  const QString order = c.mail + "/" + stamp;
  p.folders = {"/" + c.mail, "/" + order};
  // The album file lies beside the order folder, named by the stamp.
  p.files.push_back({a.File(), order + ".aml", QFileInfo(a.File()).fileName(), false});
  // The pictures the album uses, each under its lower-case name.
  for (const QString& file : UsedPictures(a, folderFiles, true))
    p.files.push_back({a.Folder() + "/" + file, order + "/" + file.toLower(), file, true});
  const vb::XmlNode root = a.doc->root();
  bool ok = false;
  const int count = root.attr(QStringLiteral("PICCOUNT")).toInt(&ok);
  // A PICCOUNT that is missing, not a number, or 0 or less leaves total at 100.
  if (ok && count > 0) p.total = count;
  p.note.mail = c.mail;
  p.note.first = c.first;
  p.note.last = c.last;
  p.note.stamp = stamp;
  p.note.pageType = root.attr(QStringLiteral("PAGETYPE"));
  p.note.cover = a.coverType;
  p.note.albumName = a.albumName;
  // Language and partner are left empty here.
  p.note.version = kProgramVersion;
  return p;
}

}  // namespace order
