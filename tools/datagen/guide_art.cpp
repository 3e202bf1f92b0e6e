/*
 * Draws the four quick-start illustrations as 420 x 250 PNGs for each of the languages en, nl and
 * fr. WordsOf reads the captions of the new-album and order windows from that language's
 * Text.<language>.ini and strips their access-key marks. Step1, Step2 and Step4 draw those words
 * into simplified windows built from Window, Button and MainWindow. Step3 draws no words and gives
 * the same picture for each language. Numbered Callout discs mark the spots in each picture.
 */
#include "guide_art.h"

#include "art.h"
#include "platform/ini_file.h"

namespace datagen {

namespace {

// Size of every picture in pixels; MainWindow fills it less a 6-pixel border.
constexpr int kW = 420, kH = 250;

// The words the pictures show, as the windows of one language show them.
struct Words {
  // kinds holds the captions of optNewType(0) to optNewType(2) in that order.
  QString newTitle, name, sampleName, kinds[3], back, next;  // the wizard's first step
  QString pageText;                                          // a text on a page
  // fields holds the first-name, last-name and mail labels in that order.
  QString orderTitle, orderInfo, fields[3], cancel, send;    // the order window
};

// A caption as shown: "&" marks the access key and is not drawn.
QString Shown(QString caption) {
  // Double ampersands are parked on a control character, so removing the single access-key
  // ampersands leaves them alone; each comes back as one &. For example, "Save && &Close" becomes
  // "Save & Close".
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  return caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

Words WordsOf(const QString& languageFile, const QString& language) {
  const auto text = [&](const QString& section, const QString& key) {
    // Every caption passes through Shown, so no access-key & reaches the pictures.
    return Shown(vb::ReadIniValue(languageFile, section, key));
  };
  Words w;
  w.newTitle = text("frmNew1", "Me.Caption");
  w.name = text("frmNew1", "lblName.Caption");
  for (int i = 0; i < 3; ++i) w.kinds[i] = text("frmNew1", QStringLiteral("optNewType(%1).Caption").arg(i));
  w.back = text("frmNew1", "cmdBack.Caption");
  w.next = text("frmNew1", "cmdNext.Caption");
  w.orderTitle = text("frmOrderInternet", "Me.Caption");
  w.orderInfo = text("frmOrderInternet", "lblInfo.Caption1");
  w.fields[0] = text("frmOrderInternet", "lblFirst.Caption");
  w.fields[1] = text("frmOrderInternet", "lblLast.Caption");
  w.fields[2] = text("frmOrderInternet", "lblMail.Caption");
  w.cancel = text("frmOrderInternet", "cmdCancel.Caption");
  w.send = text("frmOrderInternet", "cmdOK.Caption");
  // What the user types: an album's name and a text, made up for the pictures.
  if (language == QLatin1String("nl")) {
    w.sampleName = QStringLiteral("Zomer 2026");
    w.pageText = QStringLiteral("Onze zomer");
  } else if (language == QLatin1String("fr")) {
    w.sampleName = QString::fromUtf8("\u00c9t\u00e9 2026");
    w.pageText = QString::fromUtf8("Notre \u00e9t\u00e9");
  } else {
    w.sampleName = QStringLiteral("Summer 2026");
    w.pageText = QStringLiteral("Our summer");
  }
  return w;
}

// A window frame with a title bar; returns the client rectangle.
QRectF Window(QPainter& p, const QRectF& r, const QString& title) {
  // Draws the frame, then a 20-pixel accent title bar over its top. The returned client area is
  // inset 6 pixels on each side and 26 at the top, just below the bar.
  p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
  p.setBrush(QColor(0xf4, 0xf6, 0xf8));
  p.drawRoundedRect(r, 4, 4);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 20), 4, 4);
  p.setPen(Qt::white);
  p.setFont(HouseFont(11, true));
  p.drawText(QRectF(r.left() + 8, r.top(), r.width() - 16, 20), Qt::AlignVCenter | Qt::AlignLeft, title);
  return r.adjusted(6, 26, -6, -6);
}

void Button(QPainter& p, const QRectF& r, const QString& text, bool primary = false) {
  // A primary button is filled with kAccent and has bold white text; the others are white with
  // kInk text.
  p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
  p.setBrush(primary ? kAccent : Qt::white);
  p.drawRoundedRect(r, 3, 3);
  p.setPen(primary ? Qt::white : kInk);
  p.setFont(HouseFont(10, primary));
  p.drawText(r, Qt::AlignCenter, text);
}

void Callout(QPainter& p, QPointF at, int n) {
  // A numbered disc of radius 11 centred on at, ringed in white.
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(kWarm);
  p.drawEllipse(at, 11, 11);
  p.setFont(HouseFont(12, true));
  p.drawText(QRectF(at.x() - 11, at.y() - 11, 22, 22), Qt::AlignCenter, QString::number(n));
}

QImage Step1(const Words& w) {
  // The new-album step: a name box holding the sample name, three kind options with the first one
  // chosen, a sample scene, and back and next buttons. Callouts 2 to 4 sit beside the name box,
  // the options and the next button.
  QImage img = Canvas(kW, kH, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF c = Window(p, QRectF(60, 10, 300, 230), w.newTitle);
  p.setPen(kInk);
  p.setFont(HouseFont(10));
  p.drawText(QRectF(c.left() + 6, c.top(), 200, 16), Qt::AlignLeft | Qt::AlignVCenter, w.name);
  p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(c.left() + 6, c.top() + 18, 160, 18));
  p.setPen(kInk);
  p.drawText(QRectF(c.left() + 10, c.top() + 18, 150, 18), Qt::AlignVCenter, w.sampleName);
  for (int i = 0; i < 3; ++i) {
    // Option rows are 22 pixels apart, so the dots sit 56, 78 and 100 pixels below the client top.
    const QPointF dot(c.left() + 14, c.top() + 56 + i * 22);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(dot, 5, 5);
    if (i == 0) {
      p.setBrush(kAccent);
      p.setPen(Qt::NoPen);
      p.drawEllipse(dot, 2.8, 2.8);
    }
    p.setPen(kInk);
    p.drawText(QRectF(dot.x() + 10, dot.y() - 8, 120, 16), Qt::AlignVCenter, w.kinds[i]);
  }
  DrawScene(p, QRectF(c.right() - 110, c.top() + 40, 100, 90), 0);
  Button(p, QRectF(c.right() - 162, c.bottom() - 24, 78, 22), w.back);
  Button(p, QRectF(c.right() - 78, c.bottom() - 24, 78, 22), w.next, true);
  Callout(p, QPointF(c.left() + 184, c.top() + 27), 2);
  Callout(p, QPointF(c.left() + 130, c.top() + 56), 3);
  Callout(p, QPointF(c.right() - 12, c.bottom() - 36), 4);
  return img;
}

// The main window: folder tree and thumbnails on the left, a page on the right.
QRectF MainWindow(QPainter& p, QRectF* thumbs) {
  // Returns the page rectangle and writes the thumbnail panel's rectangle through thumbs, which
  // Step2 uses to start its arrow; thumbs is dereferenced, so it must not be null.
  const QRectF c = Window(p, QRectF(6, 6, kW - 12, kH - 12), "Album Studio");
  p.setPen(QPen(QColor(0xc5, 0xcd, 0xd5), 1));
  p.setBrush(Qt::white);
  *thumbs = QRectF(c.left(), c.top(), 130, c.height());
  p.drawRect(*thumbs);
  // Six sample thumbnails in two columns of three, spaced 60 pixels across and 52 down.
  for (int i = 0; i < 6; ++i)
    DrawScene(p, QRectF(c.left() + 8 + (i % 2) * 60, c.top() + 10 + (i / 2) * 52, 54, 44), i);
  const QRectF page(c.left() + 150, c.top() + 14, 240, 170);
  p.setPen(QPen(QColor(0xc5, 0xcd, 0xd5), 1));
  p.setBrush(Qt::white);
  p.drawRect(page);
  return page;
}

QImage Step2(const Words& w) {
  QImage img = Canvas(kW, kH, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF thumbs;
  const QRectF page = MainWindow(p, &thumbs);
  // a is a filled picture box; b is an empty dashed box that the arrow points into.
  const QRectF a(page.left() + 14, page.top() + 14, 120, 90), b(page.left() + 148, page.top() + 14, 78, 90);
  DrawScene(p, a, 0);
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.setBrush(QColor(0xe9, 0xed, 0xf1));
  p.drawRect(b);
  p.setPen(QPen(kWarm, 3, Qt::SolidLine, Qt::RoundCap));
  // The arrow runs from a thumbnail in the panel to the centre of b; its head is two short strokes
  // back from the tip.
  const QPointF from(thumbs.left() + 95, thumbs.top() + 85), to(b.center());
  p.drawLine(from, to);
  p.drawLine(to, to + QPointF(-12, -2));
  p.drawLine(to, to + QPointF(-4, -12));
  Callout(p, from + QPointF(0, 22), 1);
  Callout(p, to + QPointF(20, 20), 2);
  p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
  p.setBrush(QColor(0xe9, 0xed, 0xf1));
  // A text box under the pictures that shows the sample page text, marked by callout 4.
  p.drawRect(QRectF(page.left() + 14, page.top() + 118, 212, 34));
  p.setPen(kInk);
  p.setFont(HouseFont(13, true));
  p.drawText(QRectF(page.left() + 14, page.top() + 118, 212, 34), Qt::AlignCenter, w.pageText);
  Callout(p, QPointF(page.right() - 4, page.top() + 135), 4);
  return img;
}

QImage Step3() {
  // The style step: three layout miniatures with one, two and four picture boxes, then four
  // background swatches. Callout 1 marks the miniatures and callout 2 the swatches. It takes no
  // Words.
  QImage img = Canvas(kW, kH, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF thumbs;
  const QRectF page = MainWindow(p, &thumbs);
  // The style strip: miniatures of page layouts.
  p.fillRect(page, QColor(0xfb, 0xf6, 0xe9));
  for (int i = 0; i < 3; ++i) {
    const QRectF mini(page.left() + 10 + i * 78, page.top() + 10, 70, 50);
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
    p.setBrush(Qt::white);
    p.drawRect(mini);
    p.setBrush(QColor(0xd5, 0xdb, 0xe0));
    if (i == 0) p.drawRect(mini.adjusted(6, 6, -6, -6));
    if (i == 1) {
      p.drawRect(QRectF(mini.left() + 5, mini.top() + 6, 28, 38));
      p.drawRect(QRectF(mini.left() + 37, mini.top() + 6, 28, 38));
    }
    // Four boxes in a 2 x 2 grid, spaced 30 pixels across and 21 down.
    if (i == 2)
      for (int k = 0; k < 4; ++k)
        p.drawRect(QRectF(mini.left() + 6 + (k % 2) * 30, mini.top() + 5 + (k / 2) * 21, 27, 18));
  }
  Callout(p, QPointF(page.left() + 125, page.top() + 72), 1);
  const QColor swatches[] = {Qt::white, QColor(0xfb, 0xf6, 0xe9), QColor(0xc9, 0xe2, 0xf6),
                             QColor(0xfc, 0xe6, 0xcf)};
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
    p.setBrush(swatches[i]);
    p.drawRect(QRectF(page.left() + 20 + i * 50, page.top() + 100, 40, 40));
  }
  Callout(p, QPointF(page.left() + 225, page.top() + 120), 2);
  return img;
}

QImage Step4(const Words& w) {
  // The order window: three labelled fields, the wrapped info text above them, and cancel and send
  // buttons. Callouts 2 and 3 sit beside the fields and the send button.
  QImage img = Canvas(kW, kH, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF c = Window(p, QRectF(60, 10, 300, 230), w.orderTitle);
  p.setFont(HouseFont(10));
  for (int i = 0; i < 3; ++i) {
    p.setPen(kInk);
    p.drawText(QRectF(c.left() + 8, c.top() + 70 + i * 30, 90, 20), Qt::AlignVCenter, w.fields[i]);
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb0), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c.left() + 104, c.top() + 70 + i * 30, 170, 20));
  }
  p.setPen(kInk);
  // The info text gets a 56-pixel-high area that ends above the first field, which starts 70
  // pixels down.
  p.drawText(QRectF(c.left() + 8, c.top() + 4, c.width() - 16, 56), Qt::AlignLeft | Qt::TextWordWrap,
             w.orderInfo);
  Button(p, QRectF(c.right() - 162, c.bottom() - 24, 78, 22), w.cancel);
  Button(p, QRectF(c.right() - 78, c.bottom() - 24, 78, 22), w.send, true);
  Callout(p, QPointF(c.left() + 290, c.top() + 110), 2);
  Callout(p, QPointF(c.right() - 12, c.bottom() - 36), 3);
  return img;
}

}  // namespace

bool MakeGuidePictures(const QString& dataDir) {
  // Each save is ANDed into ok, so one failed file makes the result false without stopping the
  // other files or languages.
  bool ok = true;
  for (const char* language : {"en", "nl", "fr"}) {
    const QString lang = QString::fromLatin1(language);
    // The language code picks both the ini file and the sample words.
    const Words w = WordsOf(dataDir + "/lang/Text." + lang + ".ini", lang);
    const QString dir = dataDir + "/Quickstart/" + lang;
    ok &= SavePng(Step1(w), dir + "/step1.png");
    ok &= SavePng(Step2(w), dir + "/step2.png");
    ok &= SavePng(Step3(), dir + "/step3.png");
    ok &= SavePng(Step4(w), dir + "/step4.png");
  }
  return ok;
}

}  // namespace datagen
