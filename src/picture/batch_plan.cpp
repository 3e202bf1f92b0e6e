/*
 * Plans a batch fill as plain values: pairing pictures with empty boxes, choosing crop or fit for
 * a box, and building the end message.
 */
#include "picture/batch_plan.h"

#include <cmath>

#include "platform/forms/units.h"

namespace picture {

BatchPlan PlanBatchFill(const std::vector<int>& emptySlots, int pictures,
                        const std::vector<bool>& unreadable) {
  BatchPlan plan;
  size_t box = 0;
  for (int k = 0; k < pictures; ++k) {
    // The no-box test comes first: once the boxes run out, even an unreadable picture is listed as
    // NoBoxLeft. With slots {3, 7}, 4 pictures and unreadable {false, true}, the plan pairs 0 with
    // 3, passes over 1 as Unreadable, pairs 2 with 7, and passes over 3 as NoBoxLeft.
    if (box == emptySlots.size())
      plan.passed.push_back({k, PassedOver::NoBoxLeft});
    else if (size_t(k) < unreadable.size() && unreadable[size_t(k)])
      plan.passed.push_back({k, PassedOver::Unreadable});
    else
      plan.steps.push_back({emptySlots[box++], k});
  }
  return plan;
}

bool BatchTakesCrop(bool selection, double imageW, double imageH, double pageW, double pageH) {
  if (!selection) return false;
  // The page's pixels are turned into twips and compared within one pixel's twips.
  const bool fullWidth = std::abs(imageW - pageW * vb::TwipsPerPixelX) <= vb::TwipsPerPixelX;
  const bool fullHeight = std::abs(imageH - pageH * vb::TwipsPerPixelY) <= vb::TwipsPerPixelY;
  return fullWidth || fullHeight;
}

QString BatchEndMessage(const QString& unreadableHeading, const QStringList& unreadable,
                        const QString& lowResHeading, const QStringList& lowRes) {
  QString msg;
  if (!unreadable.isEmpty()) msg += unreadableHeading + "\r\n" + unreadable.join("\r\n");
  if (!lowRes.isEmpty()) {
    if (!msg.isEmpty()) msg += "\r\n\r\n";
    msg += lowResHeading + "\r\n" + lowRes.join("\r\n");
  }
  return msg;
}

}  // namespace picture
