#include "core/geometry/rect_distance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// top, left, bottom, right
const FPRect kBox = {10, 0, 0, 10};

}  // namespace

TEST(RectDistance, DirectionAndDistanceOnEachSide) {
  struct Row {
    const char* name;
    FPRect b;
    unsigned direction;
    float distance;
  };
  const Row rows[] = {
      {"left", {8, -7, 2, -3}, kRectDirLeft, 3},
      {"right", {8, 15, 2, 20}, kRectDirRight, 5},
      {"above", {20, 2, 14, 8}, kRectDirAbove, 4},
      {"below", {-2, 2, -6, 8}, kRectDirBelow, 2},
      {"upper right", {16, 13, 14, 17}, kRectDirRight | kRectDirAbove, 5},
      {"lower left", {-3, -7, -9, -4}, kRectDirLeft | kRectDirBelow, 5},
      {"upper left", {14, -8, 11, -3}, kRectDirLeft | kRectDirAbove, std::sqrt(10.0f)},
      // Overlapping: the depth of the overlap along the shallower axis.
      {"overlapping upper right", {12, 6, 4, 14}, kRectDirRight | kRectDirAbove | kRectDirOverlap, 4},
      {"same", kBox, kRectDirLeft | kRectDirBelow | kRectDirOverlap, 10},
  };
  for (const Row& row : rows) {
    std::uint8_t direction = 0xFF;
    EXPECT_FLOAT_EQ(fpRectDistance(&kBox, &row.b, &direction), row.distance) << row.name;
    EXPECT_EQ(direction, row.direction) << row.name;
  }
}

TEST(RectDistance, GapBetweenBoxes) {
  struct Row {
    const char* name;
    FPRect b;
    float gap;
  };
  const Row rows[] = {
      {"beside", {8, 15, 2, 20}, 5},
      {"diagonal", {16, 13, 14, 17}, 5},
      {"above", {19, 2, 13, 8}, 3},
      // Stacked boxes that touch have a facing gap of 0, which is left out:
      // the nearest corners decide.
      {"stacked touching", {20, 2, 10, 8}, 8},
  };
  for (const Row& row : rows) {
    EXPECT_FLOAT_EQ(fpRectGap(&kBox, &row.b), row.gap) << row.name;
  }
}

TEST(RectDistance, PointDistance) {
  struct Row {
    float x, y, distance;
  };
  const Row rows[] = {
      {5, 5, 0},  {0, 10, 0},  {-3, 5, 3},  {14, 0, 4},
      {5, -2, 2}, {10, 16, 6}, {8, 9, 0},
      {13, 14, 12.041595f},  // beyond a corner: measured from the centre
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(fpRectPointDistance(&kBox, row.x, row.y), row.distance, 1e-4) << row.x << ", " << row.y;
  }
}
