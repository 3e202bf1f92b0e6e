/*
 * Checks that UnloadArrays tries each loaded element above index 0 of every array once, reports
 * only unloads that raise, and returns the names of arrays still holding such elements, and that
 * PageArrayOrder puts contents before their containers. The fake answers a PageArrayRef's three
 * calls from a set of loaded indices.
 */
#include <gtest/gtest.h>

#include <set>

#include "mainform/page_arrays.h"
#include "platform/vb_error.h"

using namespace mainform;

namespace {
// A control array of loaded indices; `stuck` will not unload, `throws` fails.
struct FakeArray {
  std::set<int> loaded;
  int stuck = -1, throws = -1;
  int attempts = 0;
  // The upper bound is the largest loaded index, or 0 when the set is empty.
  PageArrayRef Ref(const QString& name) {
    return {name, [this] { return loaded.empty() ? 0 : *loaded.rbegin(); },
            [this](int i) { return loaded.count(i) > 0; },
            [this](int i) {
              // Counted before either fault, so a raised or stuck unload still counts as one
              // attempt.
              ++attempts;
              if (i == throws) vb::Raise(vb::ErrInvalidCall);
              if (i != stuck) loaded.erase(i);
            }};
  }
};
}  // namespace

TEST(PageArrays, EveryElementAboveTheTemplateGoesAndNoneIsRetriedForever) {
  FakeArray holes{{0, 1, 2, 3}}, optSlots{{0, 1, 2, 3, 4}}, frames{{0, 1, 2}};
  optSlots.stuck = 3;
  frames.throws = 2;
  const PageArrayRef a = holes.Ref("shpHole"), b = optSlots.Ref("optPage"), c = frames.Ref("frmPage");
  std::vector<std::pair<QString, int>> failures;
  const QStringList left =
      UnloadArrays({&a, &b, &c}, [&](const QString& n, int i) { failures.emplace_back(n, i); });
  EXPECT_EQ(holes.loaded, (std::set<int>{0}));
  EXPECT_EQ(optSlots.loaded, (std::set<int>{0, 3}));
  EXPECT_EQ(frames.loaded, (std::set<int>{0, 2}));
  // Indices 1 to 4 are tried; index 0 never is, and the stuck 3 is not tried again.
  EXPECT_EQ(optSlots.attempts, 4);  // each element tried once
  EXPECT_EQ(left, (QStringList{"optPage", "frmPage"}));
  // Only the raised unload reaches the callback; the stuck element shows only in the returned
  // names.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], std::make_pair(QString("frmPage"), 2));
}

TEST(PageArrays, FixedOrderTakesContentsBeforeContainers) {
  const auto& order = PageArrayOrder();
  auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  EXPECT_LT(pos("shpHole"), pos("frmHoles"));
  EXPECT_LT(pos("linPicPageBottomBorder"), pos("frmPicPageRot"));
  EXPECT_EQ(order.back(), "frmPage");
}
