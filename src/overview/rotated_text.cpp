#include "overview/rotated_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/vb.h"

namespace overview {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int Round(double v) {
  return int(vb::CLng(v));
}

// Angles of one direction alike: 0, 90, 180 or 270.
int Direction(int angle) {
  return ((angle % 360) + 360) % 360;
}

// The first blank in [from, to) of text, or -1.
qsizetype BlankIn(const QString& text, qsizetype from, qsizetype to) {
  const qsizetype i = QStringView(text).mid(from, to - from).indexOf(QLatin1Char(' '));
  return i < 0 ? -1 : from + i;
}

// Widths of blank-separated text from the widths of its words: a run of words and
// blanks measures its words' widths, a blank's width for each blank, and the kerning
// of each blank with the letters beside it. Each distinct word and letter is measured
// once, so a text of any length costs one pass.
class RunWidths {
 public:
  RunWidths(const QString& text, const std::function<double(const QString&)>& width)
      : text_(text), width_(width), blank_(width(QStringLiteral(" "))) {}

  // Prepares the paragraph [from, to) for Width().
  void Paragraph(qsizetype from, qsizetype to) {
    from_ = from;
    to_ = to;
    // sum_[i]: the words and blanks before from + i, with the kerning of every blank
    // with its neighbours inside the paragraph; filled at word boundaries only.
    sum_.assign(std::size_t(to - from + 1), 0.0);
    for (qsizetype i = from; i < to;) {
      double w;
      qsizetype next;
      if (text_[i] == QLatin1Char(' ')) {
        w = blank_;
        if (i > from) w += Pair(Before(i), true);
        if (i + 1 < to && text_[i + 1] != QLatin1Char(' ')) w += Pair(After(i + 1), false);
        next = i + 1;
      } else {
        next = BlankIn(text_, i, to);
        if (next < 0) next = to;
        w = Word(text_.mid(i, next - i));
      }
      sum_[std::size_t(next - from)] = sum_[std::size_t(i - from)] + w;
      i = next;
    }
  }

  // The width of [s, e) of the paragraph, s at its start or just after a blank and e
  // at a blank or its end.
  double Width(qsizetype s, qsizetype e) const {
    double w = sum_[std::size_t(e - from_)] - sum_[std::size_t(s - from_)];
    // A blank at s was counted with its kerning against the blank before it.
    if (s > from_ && text_[s] == QLatin1Char(' ')) w -= Pair(Before(s), true);
    return w;
  }

 private:
  // The letter (one code point) before position i and the one at i.
  QString Before(qsizetype i) const {
    const qsizetype n = i >= 2 && text_[i - 1].isLowSurrogate() && text_[i - 2].isHighSurrogate() ? 2 : 1;
    return text_.mid(i - n, n);
  }
  QString After(qsizetype i) const {
    const qsizetype n = i + 1 < to_ && text_[i].isHighSurrogate() && text_[i + 1].isLowSurrogate() ? 2 : 1;
    return text_.mid(i, n);
  }
  double Word(const QString& w) {
    auto it = words_.constFind(w);
    if (it == words_.cend()) it = words_.insert(w, width_(w));
    return *it;
  }
  // The kerning of `letter` with a blank after it (or before it).
  double Pair(const QString& letter, bool blankAfter) const {
    QHash<QString, double>& cache = blankAfter ? before_ : after_;
    auto it = cache.constFind(letter);
    if (it == cache.cend()) {
      const QString pair = blankAfter ? letter + QLatin1Char(' ') : QLatin1Char(' ') + letter;
      it = cache.insert(letter, width_(pair) - width_(letter) - blank_);
    }
    return *it;
  }

  const QString& text_;
  const std::function<double(const QString&)>& width_;
  const double blank_;
  qsizetype from_ = 0, to_ = 0;
  std::vector<double> sum_;
  QHash<QString, double> words_;
  mutable QHash<QString, double> before_, after_;
};

}  // namespace

QStringList BreakTextLines(const QString& text, const std::function<double(const QString&)>& width,
                           int lineLength, std::vector<double>* widths) {
  QStringList lines;
  const auto take = [&](qsizetype s, qsizetype e, double w) {
    lines << text.mid(s, e - s);
    if (widths) widths->push_back(w);
  };
  RunWidths runs(text, width);
  // Whether [s, e) fits the line. The sum of the parts is what the whole measures for
  // the usual fonts; near the line's end the whole is measured, so that a font whose
  // letters shape across a blank breaks where it always did.
  const double margin = width(QStringLiteral(" "));
  const auto fits = [&](qsizetype s, qsizetype e) {
    const double w = runs.Width(s, e);
    if (std::abs(w - lineLength) > margin) return w <= lineLength;
    return width(text.mid(s, e - s)) <= lineLength;
  };
  qsizetype from = 0;
  for (;;) {
    const qsizetype br = text.indexOf(kCrLf, from);
    const qsizetype to = br < 0 ? text.size() : br;
    if (BlankIn(text, from, to) < 0) {
      take(from, to, -1);
    } else {
      runs.Paragraph(from, to);
      // Greedy wrap: take words while the line with the next word still fits; what a
      // line leaves over is measured whole again, and fits on one line or wraps on.
      for (qsizetype pos = from;;) {
        const qsizetype next = BlankIn(text, pos, to);
        if (next < 0 || fits(pos, to)) {
          take(pos, to, runs.Width(pos, to));
          break;
        }
        qsizetype start = -1, end = -1;  // the line taken so far, none while it is empty
        for (qsizetype b = next; b >= 0; b = BlankIn(text, pos, to)) {
          if (start < 0) {
            // Blanks at the start of a line are dropped.
            if (b > pos) start = pos, end = b;
          } else if (fits(start, b)) {
            end = b;
          } else {
            break;
          }
          pos = b + 1;
        }
        if (start < 0)
          take(pos, pos, 0);
        else
          take(start, end, runs.Width(start, end));
      }
    }
    if (br < 0) break;
    from = br + 2;
  }
  return lines;
}

QPointF LineStart(int angle, const QString& align, double w, double d, double W, double H) {
  const bool left = align == QLatin1String("LEFT"), center = align == QLatin1String("CENTER");
  switch (Direction(angle)) {
    case 90:
      return {d, left ? H : center ? H / 2 + w / 2 : w};
    case 180:
      return {left ? W : center ? W / 2 + w / 2 : w, H - d};
    case 270:
      return {W - d, left ? 0 : center ? H / 2 - w / 2 : H - w};
    default:
      return {left ? 0 : center ? W / 2 - w / 2 : W - w, d};
  }
}

QRect LineBounds(int angle, QPointF s, double w, double h, double W, double H) {
  const double X = s.x(), Y = s.y();
  double x1, y1, x2, y2;
  switch (Direction(angle)) {
    case 90:
      x1 = 0, y1 = Y - w, x2 = X + h, y2 = Y;
      break;
    case 180:
      x1 = X - w, y1 = Y - h, x2 = X, y2 = H;
      break;
    case 270:
      x1 = X - h, y1 = Y, x2 = W, y2 = Y + w;
      break;
    default:
      x1 = X, y1 = 0, x2 = X + w, y2 = Y + h;
  }
  return QRect(QPoint(Round(x1), Round(y1)), QPoint(Round(x2), Round(y2)));
}

void DrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align) {
  if (angle % 90 != 0) return;
  // The font at its whole point size, at the screen's 96 pixels per inch.
  const int points = Round(box.Font().Size);
  const bool lastEmpty = text.isEmpty() || text.endsWith(kCrLf);
  const QSize client(std::max(0, box.PixelRect().width() - 2 * box.BorderPx()),
                     std::max(0, box.PixelRect().height() - 2 * box.BorderPx()));
  const double W = client.width(), H = client.height();
  QRect bounds;
  // A size that rounds to no point at all (a tiny miniature) draws no letters.
  if (points > 0 && !client.isEmpty()) {
    QFont font = box.Font().ToQFont();
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(font);
    const int a = Direction(angle);
    const int lineLength = Round(a == 90 || a == 270 ? H : W);
    std::vector<double> widths;
    const QStringList lines = BreakTextLines(
        text, [&](const QString& s) { return fm.horizontalAdvance(s); }, lineLength, &widths);
    const double h = fm.height();
    box.Draw([&](QPainter& p) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(font);
      p.setPen(vb::ToQColor(box.ForeColor()));
      const QRectF device(0, 0, p.device()->width(), p.device()->height());
      // A long text runs far past the box: a line whose cell, grown by a line's height
      // for letters that reach out of it, misses the picture draws nothing, and its
      // width from the line breaking is not measured again.
      const auto shown = [&](double w, double d) {
        QTransform t = p.transform();
        const QPointF s = LineStart(angle, align, w, d, W, H);
        t.translate(s.x(), s.y());
        t.rotate(-a);
        return t.mapRect(QRectF(-h, -h, w + 2 * h, 3 * h)).intersects(device);
      };
      double d = 0;
      for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        double w = widths[size_t(i)];
        const bool drawn = w < 0 || shown(w, d);
        if (drawn) w = fm.horizontalAdvance(line);
        const QPointF s = LineStart(angle, align, w, d, W, H);
        bounds |= LineBounds(angle, s, w, h, W, H).normalized();
        if (drawn && shown(w, d)) {
          p.save();
          p.translate(s);
          p.rotate(-a);
          p.drawText(QPointF(0, fm.ascent()), line);
          p.restore();
        }
        d += Round(h);
      }
    });
  }
  if (lastEmpty) return;
  box.ScaleMode(vb::vbPixels);
  box.BorderStyle(0);
  // The box shows, and takes the mouse on, the text's pixels in the lines' bounds grown
  // by one pixel. The background is the box's back colour: a text pixel at the corner
  // must not turn the text inside out.
  box.Shape(box.PixelsOtherThan(vb::ToQColor(box.BackColor()).rgb(), bounds.adjusted(-1, -1, 1, 1)));
}

}  // namespace overview
