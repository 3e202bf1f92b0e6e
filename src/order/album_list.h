#pragma once
// The commands of the start dialog's album list: deleting albums, ordering a listed
// album and joining albums of one format. Each takes its albums from the selected
// rows' own keys.

#include <QString>

namespace wizard {
class frmWizard;
}

namespace order {

void DeleteAlbum(wizard::frmWizard& w, const QString& name);
void mnuDelAlbum_Click(wizard::frmWizard& w);
void mnuDeleteAlbums_Click(wizard::frmWizard& w);
// Ordering a listed album reads it into a document of its own: the album open in the
// main window is never touched. The open album itself is ordered through the main
// window's order command (with its save prompt).
void mnuOrderInternet_Click(wizard::frmWizard& w);
void mnuOrderCD_Click(wizard::frmWizard& w);
void mnuJoinAlbums_Click(wizard::frmWizard& w);

// Joins the list's pop-up menu items to these commands.
void ConnectAlbumListMenus(wizard::frmWizard& w);

}  // namespace order
