/*
 * The splash and about window. Its load during start-up reads the text tables, asks the web
 * service whether an update is needed, probes the order server and builds the font list; a later
 * load only sets the icon and the logo. One FormRef holds the window: ShowSplash shows it while
 * starting up, and ShowAboutBox shows it modal and then unloads it. Each activation sets the
 * texts, the caption and the cursor from the start-up flag, and grows the window to fit the
 * information text.
 */
#include "shell/frm_about.h"

#include <QLabel>
#include <QPixmap>
#include <QTcpSocket>

#include <algorithm>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/program_pictures.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "app/web_requests.h"
#include "mainform/album_answers.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/forms/units.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "shell/update_check.h"
#include "styles/style_library.h"

namespace shell {

namespace {
vb::FormRef<frmAbout>& Ref() {
  // One reference shared by every function here; AboutWindow asks it only for a window already
  // loaded, while ShowSplash and ShowAboutBox dereference it to get the window.
  static vb::FormRef<frmAbout> ref;
  return ref;
}

// The window's and the information label's heights (twips) when the text fits.
constexpr int kClientHeight = 2160;
// FitInfo measures the text against this same height, so the height the label is built with and
// the room it is measured against stay equal.
constexpr int kInfoHeight = 1215;

// A request to the web service may keep the start-up waiting up to its timeouts: the
// busy pointer shows meanwhile, and the splash keeps painting (the request pumps the
// window events while it waits).
template <class Request>
auto WhileWaiting(Request request) {
  // The busy scope lives until request() has returned its result, so the pointer stays busy for
  // the whole wait.
  vb::BusyScope waiting;
  return request();
}

}  // namespace

const QStringList& FontCandidateNames() {
  // BuildFontList keeps this order and drops only the names that are not installed.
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

frmAbout::frmAbout() : Form("frmAbout") {
  FixedDialog();
  CenterOnShow(true);
  // Info label top 480 plus height 1215 ends at 1695, so the version label at 1800 sits just below
  // it, inside the 2160-twip window.
  Move(0, 0, 6975, kClientHeight);
  BackColor(vb::vbWhite);
  vb::ContainerWidget* c = Client();
  imgLogo = new QLabel(c);
  imgLogo->setGeometry(vb::TwipsToPixels(120, 120, 1965, 1935));
  imgLogo->setScaledContents(true);
  lblInfo = new QLabel(c);
  lblInfo->setGeometry(vb::TwipsToPixels(2400, 480, 4335, kInfoHeight));
  lblInfo->setWordWrap(true);
  lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblVersion = new QLabel(c);
  lblVersion->setGeometry(vb::TwipsToPixels(2400, 1800, 4335, 255));
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Winsock1 = new QTcpSocket(this);
  // Data from the order server is handled through RunHandler under the control name and event
  // name, like an event of the form.
  QObject::connect(Winsock1, &QTcpSocket::readyRead, this,
                   [this] { vb::RunHandler("Winsock1", "DataArrival", [this] { Winsock1_DataArrival(); }); });
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
  vb::Trap t("frmAbout:Form_Load");
  ShellState& s = Shell();
  t(1, [&] {
    LoadProgramIcon(*this);
    imgLogo->setPixmap(ProgramPicture("Logo.bmp"));
  });
  // Only a load during start-up does the start-up work; a load for the about box stops after the
  // icon and the logo.
  if (!s.StartingUp) return;
  t(3, [&] { setCursor(Qt::WaitCursor); });
  t(4, [&] { LoadTextTableStage1(); });
  t(5, [&] { Show(); });
  // The value CheckInternet returns is taken as offline; when it is true, or when step 6 fails and
  // leaves this initial true, the update check and the probe are skipped.
  bool offline = true;
  t(6, [&] { offline = WhileWaiting([] { return CheckInternet(); }); });
  if (!offline) {
    bool goOn = true;
    t(22, [&] { goOn = UpdateCheck(); });
    if (!goOn) return;  // a required update: the program ends
    Probe();
  }
  t(7, [&] { Refresh(); });
  t(9, [&] {
    // Start-up values: thumbnail scale 1, and the album counted as saved.
    album::Plan().ThumbScale = 1.0f;
    album::Album().AlbumSaved = true;
  });
  t(10, [&] { LoadTextTableStage2(); });
  t(11, [&] { BuildFontList(); });
  t(12, [&] { unsetCursor(); });
}

bool frmAbout::UpdateCheck() {
  const QByteArray reply = WhileWaiting(
      [] { return InetGetBytes(WebServiceURL(UpdateCheckQuery(LanguageCode(), PartnerCode()))); });
  const UpdateReply r = ParseUpdateReply(reply);
  // A reply that is not XML as the service writes it: the parse-error box, and start-up goes on.
  if (r.refusal) mainform::ReplyNotRead(QStringLiteral("frmAbout:UpdateCheck"), reply, *r.refusal);
  // A required update shows its message, opens the partner's site when one is set, and sets
  // QuitRequested, so ShowSplash no longer shows the window; returning false ends Form_Load before
  // the probe.
  if (r.verdict == UpdateVerdict::Required) {
    vb::prompts().MsgBox(r.message, vb::vbCritical, AppName());
    const QString site = Txt(PartnerCode(), "sSite");
    if (!site.isEmpty()) OpenBrowser(site);
    Shell().QuitRequested = true;
    return false;
  }
  // A not-required update still shows its message, as a warning; any other verdict shows nothing
  // and start-up goes on.
  if (r.verdict == UpdateVerdict::NotRequired) vb::prompts().MsgBox(r.message, vb::vbExclamation, AppName());
  return true;
}

// The connection is only started here, and its answer arrives later in Winsock1_DataArrival; the
// host is kept in probeHost_ so that the answer can name it.
void frmAbout::Probe() {
  vb::Trap::Quiet([&] {
    probeHost_ = OrderServerHost();
    Winsock1->connectToHost(probeHost_, quint16(OrderServerPort()));
  });
}

void frmAbout::Winsock1_DataArrival() {
  vb::Trap::Quiet([&] {
    const QByteArray data = Winsock1->readAll();
    // A reply beginning with "220" makes the probed host the FTP server; any other reply leaves
    // FTPServer as it was.
    if (data.startsWith("220")) Shell().FTPServer = probeHost_;
  });
}

void frmAbout::BuildFontList() {
  ShellState& s = Shell();
  s.FontCandidates = FontCandidateNames();
  ::FontList().clear();
  for (const QString& name : s.FontCandidates)
    if (::FontExists(name)) ::FontList() << name;
}

void frmAbout::Form_Activate() {
  vb::Trap t("frmAbout:Form_Activate");
  const TextTable& tx = Texts();
  t(1, [&] {
    lblInfo->setText(tx.frmAbout_lblInfo_Caption);
    lblVersion->setText(tx.frmAbout_lblVersion_Caption);
    FitInfo();
  });
  t(2, [&] {
    // During start-up the window is the splash, with the wait cursor and the first caption;
    // otherwise it is the about box, with the normal cursor and the second caption.
    if (Shell().StartingUp) {
      setCursor(Qt::WaitCursor);
      setWindowTitle(tx.frmAbout_Me_Caption1);
    } else {
      unsetCursor();
      setWindowTitle(tx.frmAbout_Me_Caption2);
    }
  });
}

void frmAbout::FitInfo() {
  // A text that takes more lines than the label holds (the French one does) gets the
  // room it needs: the label, the version below it and the window grow by the difference.
  const int room = vb::TwipsToPixels(2400, 480, 4335, kInfoHeight).height();
  // The overflow is in pixels and is turned into twips. For example, at 15 twips per pixel a text
  // needing 20 pixels more grows by 300 twips: label height 1515, version top 2100, window height
  // 2460. A text that fits gives 0.
  const int grow = std::max(0, lblInfo->heightForWidth(lblInfo->width()) - room) * vb::TwipsPerPixelY;
  lblInfo->setGeometry(vb::TwipsToPixels(2400, 480, 4335, kInfoHeight + grow));
  lblVersion->setGeometry(vb::TwipsToPixels(2400, 1800 + grow, 4335, 255));
  // Grown in place: a splash already shown keeps its position.
  setFixedSize(width(), vb::TwipsToPixels(0, 0, 6975, kClientHeight + grow).height());
}

void frmAbout::Form_KeyDown(int& KeyCode, int) {
  // The about box has no buttons: Escape closes it as its close box does. The splash
  // stays while the start-up needs it.
  if (KeyCode != vb::vbKeyEscape || Shell().StartingUp) return;
  // Zeroing KeyCode marks the key as handled before the window closes.
  KeyCode = 0;
  close();
}

frmAbout* AboutWindow() {
  return Ref().IfLoaded();
}

void ShowSplash() {
  frmAbout& w = *Ref();
  // After an update check that requires quitting, the splash is still loaded but never shown.
  if (!Shell().QuitRequested) w.Show();
}

void HideSplash() {
  if (frmAbout* w = AboutWindow()) w->Hide();
}

void ShowAboutBox() {
  Ref()->Show(vb::vbModal);
  // Closing the box unloads it; the next about command loads it again.
  UnloadAbout();
}

void UnloadAbout() {
  Ref().Unload();
}

}  // namespace shell
