#pragma once
// The decisions of a batch fill as plain values: which picture goes into which box, in
// what order, which pictures are passed over and why, whether a box takes the crop or
// the fit, and the message at the end. No files and no windows.

#include <QString>
#include <QStringList>

#include <vector>

namespace picture {

// One box filled: the box's slot and the picture's place in the run's list (from 0).
struct BatchStep {
  int slot = 0;
  int picture = 0;
  bool operator==(const BatchStep&) const = default;
};

enum class PassedOver {
  Unreadable,  // the file could not be read as a picture
  NoBoxLeft,   // every empty box had its picture already
};

struct BatchPassed {
  int picture = 0;
  PassedOver why = PassedOver::Unreadable;
  bool operator==(const BatchPassed&) const = default;
};

struct BatchPlan {
  std::vector<BatchStep> steps;  // in box order
  std::vector<BatchPassed> passed;
};

// The empty boxes (`emptySlots`, in slot order) take the `pictures` pictures of the run
// in their order, one each. A picture known to be unreadable (`unreadable[picture]`,
// shorter when none is known past its end) is passed over and the same box takes the
// next one. Boxes beyond the pictures stay empty.
BatchPlan PlanBatchFill(const std::vector<int>& emptySlots, int pictures,
                        const std::vector<bool>& unreadable);

// A box takes the crop of its proposed selection rather than the fit when there is a
// selection and the box's image spans the whole page across or down (within a pixel).
// The image's size is in twips, the page's in pixels.
bool BatchTakesCrop(bool selection, double imageW, double imageH, double pageW, double pageH);

// The one message at a run's end: the unreadable pictures under their heading, then the
// pictures placed below the print resolution under theirs; empty when both lists are.
QString BatchEndMessage(const QString& unreadableHeading, const QStringList& unreadable,
                        const QString& lowResHeading, const QStringList& lowRes);

}  // namespace picture
