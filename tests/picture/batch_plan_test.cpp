// Which picture a batch fill puts into which box, what it passes over, the crop-or-fit
// choice and the message at the end, by worked cases.
#include <gtest/gtest.h>

#include "picture/batch_plan.h"

using namespace picture;

namespace {

using Steps = std::vector<BatchStep>;
using Passed = std::vector<BatchPassed>;
// U and N are short names for the two reasons a picture can be passed over.
constexpr PassedOver U = PassedOver::Unreadable, N = PassedOver::NoBoxLeft;

}  // namespace

// A step is a box and the index of the picture it takes, and a passed entry is a picture index and
// its reason. The unreadable list may be shorter than the picture count, and pictures beyond it
// count as readable. A box keeps trying the following pictures until one is readable: box 5 skips
// 1 and 2 and takes 3. Pictures left over once the boxes run out are passed as NoBoxLeft.
TEST(BatchPlan, BoxesTakeThePicturesInOrderPassingOverTheUnreadable) {
  struct Case {
    const char* what;
    std::vector<int> empty;
    int pictures;
    std::vector<bool> unreadable;
    Steps steps;
    Passed passed;
  } cases[] = {
      {"one each", {2, 5, 7}, 3, {}, {{2, 0}, {5, 1}, {7, 2}}, {}},
      {"more boxes than pictures", {2, 5, 7}, 2, {}, {{2, 0}, {5, 1}}, {}},
      {"more pictures than boxes", {4}, 3, {}, {{4, 0}}, {{1, N}, {2, N}}},
      {"the same box takes the next", {2, 5}, 4, {false, true, true}, {{2, 0}, {5, 3}}, {{1, U}, {2, U}}},
      {"unreadable first", {9}, 2, {true}, {{9, 1}}, {{0, U}}},
      {"all unreadable", {1, 2}, 2, {true, true}, {}, {{0, U}, {1, U}}},
      {"unreadable past the last box", {1}, 3, {false, false, true}, {{1, 0}}, {{1, N}, {2, N}}},
      {"no boxes", {}, 2, {}, {}, {{0, N}, {1, N}}},
      {"no pictures", {3}, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BatchPlan plan = PlanBatchFill(c.empty, c.pictures, c.unreadable);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_EQ(plan.passed, c.passed);
  }
}

// Page sizes are in pixels and image sizes in twips at 15 a pixel, so across means 1000 x 15 =
// 15000 twips, give or take 15. 14984 is 16 short and 10516 is 16 over, so neither is taken as a
// crop.
TEST(BatchPlan, CropOnlyWithASelectionInABoxAcrossOrDownTheWholePage) {
  struct Case {
    bool selection;
    double imageW, imageH, pageW, pageH;
    bool crop;
  } cases[] = {
      {true, 15000, 3000, 1000, 700, true},     // across exactly
      {true, 15015, 3000, 1000, 700, true},     // one pixel over
      {true, 14985, 3000, 1000, 700, true},     // one pixel under
      {true, 14984, 3000, 1000, 700, false},    // more than a pixel short
      {true, 3000, 10500, 1000, 700, true},     // down
      {true, 3000, 10516, 1000, 700, false},    // more than a pixel over
      {false, 15000, 10500, 1000, 700, false},  // no selection
  };
  for (const Case& c : cases)
    EXPECT_EQ(BatchTakesCrop(c.selection, c.imageW, c.imageH, c.pageW, c.pageH), c.crop)
        << c.selection << " " << c.imageW << "x" << c.imageH;
}

TEST(BatchPlan, EndMessageListsUnreadableThenLowResolution) {
  // Sections are joined by CRLF with a blank line between them, and a section with no files is
  // left out entirely.
  EXPECT_EQ(BatchEndMessage("Unreadable:", {"/a.jpg", "/b.png"}, "Low:", {"/c.jpg"}),
            "Unreadable:\r\n/a.jpg\r\n/b.png\r\n\r\nLow:\r\n/c.jpg");
  EXPECT_EQ(BatchEndMessage("Unreadable:", {}, "Low:", {"/c.jpg"}), "Low:\r\n/c.jpg");
  EXPECT_EQ(BatchEndMessage("Unreadable:", {"/a.jpg"}, "Low:", {}), "Unreadable:\r\n/a.jpg");
  EXPECT_EQ(BatchEndMessage("Unreadable:", {}, "Low:", {}), "");
}
