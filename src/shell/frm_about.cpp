#include "shell/frm_about.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTcpSocket>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/upcalls.h"
#include "app/program_pictures.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "app/web_requests.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "shell/update_check.h"
#include "styles/style_library.h"

namespace shell {

namespace {
frmAbout* g_about = nullptr;

}  // namespace

const QStringList& FontCandidateNames() {
  static const QStringList names = {"Aldine401 BT",
                                    "Aldine721 BT",
                                    "AmeriGarmnd BT",
                                    "Amerigo BT",
                                    "Arial",
                                    "Arial Narrow",
                                    "Arrus BT",
                                    "BauerBodni BT",
                                    "BernhardMod BT",
                                    "Bodoni BT",
                                    "Bodoni MT",
                                    "Bodoni MT Condensed",
                                    "Book Antiqua",
                                    "Bookman Old Style",
                                    "Calisto MT",
                                    "CentSchbook BT",
                                    "Century Gothic",
                                    "Century Schoolbook",
                                    "Century731 BT",
                                    "CenturyExpd BT",
                                    "Cheltenhm BT",
                                    "ClassGarmnd BT",
                                    "Compacta BT",
                                    "Courier New",
                                    "Courier10 BT",
                                    "Dutch811 BT",
                                    "Dutch823 BT",
                                    "Euclid",
                                    "Freefrm721 BT",
                                    "Galliard BT",
                                    "Georgia",
                                    "Gill Sans MT",
                                    "Gothic720 BT",
                                    "GoudyOlSt BT",
                                    "Helvetica",
                                    "Humanst521 BT",
                                    "Humnst777 BT",
                                    "IowanOldSt BT",
                                    "Kuenst480 BT",
                                    "Lapidary333 BT",
                                    "Latin725 BT",
                                    "LettrGoth12 BT",
                                    "Life BT",
                                    "Lydian BT",
                                    "Monospac821 BT",
                                    "NewBskvll BT",
                                    "News702 BT",
                                    "News705 BT",
                                    "NewsGoth BT",
                                    "NimbusRomDGR",
                                    "Oranda BT",
                                    "OrigGarmnd BT",
                                    "Palatino Linotype",
                                    "Perpetua",
                                    "Prestige12 BT",
                                    "Ransom",
                                    "Revival565 BT",
                                    "Rockwell",
                                    "Schneidler BT",
                                    "Swis721 BT",
                                    "SymbolItcT",
                                    "Times New Roman",
                                    "Transit511 BT",
                                    "Trebuchet MS",
                                    "Tw Cen MT",
                                    "Verdana",
                                    "ZapfCalligr BT",
                                    "ZapfEllipt BT",
                                    "ZapfHumnst BT",
                                    "Zurich BT"};
  return names;
}

frmAbout::frmAbout() {
  setObjectName("frmAbout");
  g_about = this;
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(6975 / 15, 2160 / 15);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  imgLogo = new QLabel(this);
  imgLogo->setGeometry(120 / 15, 120 / 15, 1965 / 15, 1935 / 15);
  imgLogo->setScaledContents(true);
  lblInfo = new QLabel(this);
  lblInfo->setGeometry(2400 / 15, 480 / 15, 4335 / 15, 1215 / 15);
  lblInfo->setWordWrap(true);
  lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblVersion = new QLabel(this);
  lblVersion->setGeometry(2400 / 15, 1800 / 15, 4335 / 15, 255 / 15);
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Winsock1 = new QTcpSocket(this);
  QObject::connect(Winsock1, &QTcpSocket::readyRead, this, [this] { Winsock1_DataArrival(); });
}

frmAbout::~frmAbout() {
  if (g_about == this) g_about = nullptr;
}

void frmAbout::Form_Load() {
  vb::Trap t("frmAbout:Form_Load");
  ShellState& s = Shell();
  t(1, [&] {
    LoadProgramIcon(*this);
    imgLogo->setPixmap(ProgramPicture("Logo.bmp"));
  });
  if (!s.StartingUp) return;
  t(3, [&] { setCursor(Qt::WaitCursor); });
  t(4, [&] { LoadTextTableStage1(); });
  t(5, [&] { show(); });
  bool offline = true;
  t(6, [&] { offline = Up().CheckInternet(); });
  if (!offline) {
    bool goOn = true;
    t(6, [&] { goOn = UpdateCheck(); });
    if (!goOn) return;  // a required update: the program ends
    Probe();
  }
  t(7, [&] { repaint(); });
  t(9, [&] {
    album::Plan().ThumbScale = 1.0f;
    album::Album().AlbumSaved = true;
  });
  t(10, [&] { LoadTextTableStage2(); });
  t(11, [&] { BuildFontList(); });
  t(12, [&] { unsetCursor(); });
}

bool frmAbout::UpdateCheck() {
  const QString reply = Up().InetGetURL(UpdateCheckQuery(LanguageCode(), PartnerCode()));
  const UpdateReply r = ParseUpdateReply(reply);
  if (r.verdict == UpdateVerdict::Required) {
    vb::prompts().MsgBox(r.message, vb::vbCritical, AppName());
    const QString site = Txt(PartnerCode(), "sSite");
    if (!site.isEmpty()) Up().OpenBrowser(site);
    Shell().QuitRequested = true;
    return false;
  }
  if (r.verdict == UpdateVerdict::NotRequired) vb::prompts().MsgBox(r.message, vb::vbExclamation, AppName());
  return true;
}

void frmAbout::Probe() {
  vb::Trap::Quiet([&] {
    probeHost_ = OrderServerHost();
    Winsock1->connectToHost(probeHost_, quint16(OrderServerPort()));
  });
}

void frmAbout::Winsock1_DataArrival() {
  vb::Trap::Quiet([&] {
    const QByteArray data = Winsock1->readAll();
    if (data.startsWith("220")) Shell().FTPServer = probeHost_;
  });
}

void frmAbout::BuildFontList() {
  ShellState& s = Shell();
  s.FontCandidates = FontCandidateNames();
  s.FontList.clear();
  for (const QString& name : s.FontCandidates)
    if (::FontExists(name)) s.FontList << name;
}

void frmAbout::Form_Activate() {
  vb::Trap t("frmAbout:Form_Activate");
  const TextTable& tx = Texts();
  t(1, [&] {
    lblInfo->setText(tx.frmAbout_lblInfo_Caption);
    lblVersion->setText(tx.frmAbout_lblVersion_Caption);
  });
  t(2, [&] {
    if (Shell().StartingUp) {
      setCursor(Qt::WaitCursor);
      setWindowTitle(tx.frmAbout_Me_Caption1);
    } else {
      unsetCursor();
      setWindowTitle(tx.frmAbout_Me_Caption2);
    }
  });
}

void frmAbout::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The window made at start-up lies below the main window; shown again as the
  // about box it comes to the front.
  raise();
  Form_Activate();
}

void frmAbout::closeEvent(QCloseEvent* e) {
  // Closing the about box unloads the window (and ends the probe connection).
  e->accept();
  deleteLater();
  g_about = nullptr;
}

frmAbout* AboutWindow() {
  return g_about;
}

static frmAbout* LoadAbout() {
  if (!g_about) {
    auto* w = new frmAbout();
    RegisterWindow(
        "frmAbout", [] { return g_about != nullptr; }, [] { UnloadAbout(); });
    w->Form_Load();
  }
  return g_about;
}

void ShowSplash() {
  frmAbout* w = LoadAbout();
  if (w && !Shell().QuitRequested) w->show();
}

void HideSplash() {
  if (g_about) g_about->hide();
}

void ShowAboutBox() {
  frmAbout* w = LoadAbout();
  if (!w) return;
  w->Form_Activate();
  vb::prompts().ShowModal(w);
  // Closing the box unloads it; the next about command loads it again.
  UnloadAbout();
}

void UnloadAbout() {
  frmAbout* w = g_about;
  g_about = nullptr;
  delete w;
}

}  // namespace shell
