// Dashed strokes drawn through the whole page render at one pixel a point:
// the lengths of the dashes and gaps scaled by the CTM, the phase, patterns
// that mean solid, dots of zero-length dashes and of subpaths of one place,
// and a pattern too fine for its path, which is drawn solid.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/error_status.h"
#include "render_test_support.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

using InkRun = std::pair<int, int>;  // first and last column, both included

class PathDashTest : public RenderTest {
 protected:
  // The page of `content` rendered grey, 200 x 100 pixels.
  Picture draw(const std::string& content) {
    loadContent(content);
    RenderRequest r = request("out.png", ' ', kDeviceGrey);
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file("out.png"));
  }

  // The runs of columns with ink in the picture rows `row` - 4 ... `row` + 4.
  static std::vector<InkRun> runs(const Picture& picture, int row) {
    std::vector<InkRun> out;
    for (int x = 0; x < picture.width; ++x) {
      bool ink = false;
      for (int y = row - 4; y <= row + 4; ++y) ink = ink || picture.at(x, y) == 0;
      if (!ink) continue;
      if (!out.empty() && out.back().second == x - 1) {
        out.back().second = x;
      } else {
        out.push_back({x, x});
      }
    }
    return out;
  }
};

TEST_F(PathDashTest, DashesAndGapsTakeTheirLengthsScaledByTheCtm) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<InkRun> expected;
  } cases[] = {
      // Wide and thin lines, at 1:1 and doubled by the CTM (the dash doubling with it).
      {"wide", "4 w [10 5] 0 d 20 50 m 80 50 l S", {{20, 29}, {35, 44}, {50, 59}, {65, 74}}},
      {"hairline", "0 w [10 5] 0 d 20 50 m 80 50 l S", {{20, 29}, {35, 44}, {50, 59}, {65, 74}}},
      {"scaled", "2 0 0 2 0 0 cm 2 w [5 2.5] 0 d 10 25 m 40 25 l S", {{20, 29}, {35, 44}, {50, 59}, {65, 74}}},
      // A phase of 12 starts 2 units into the first gap; one of 42 (two
      // periods and 12) does the same.
      {"phase", "4 w [10 5] 12 d 20 50 m 80 50 l S", {{23, 32}, {38, 47}, {53, 62}, {68, 77}}},
      {"phase beyond a period", "4 w [10 5] 42 d 20 50 m 80 50 l S", {{23, 32}, {38, 47}, {53, 62}, {68, 77}}},
      // An odd array repeats: [10] is 10 on, 10 off.
      {"odd array", "4 w [10] 0 d 20 50 m 80 50 l S", {{20, 29}, {40, 49}, {60, 69}}},
      // The pattern runs on round a corner.
      {"corner", "4 w [30 10] 0 d 20 50 m 40 50 l 40 90 l S", {{20, 41}}},
      // An empty or all-zero array, or a negative entry, is solid.
      {"empty", "4 w [] 0 d 20 50 m 80 50 l S", {{20, 79}}},
      {"all zero", "4 w [0 0] 0 d 20 50 m 80 50 l S", {{20, 79}}},
      {"negative", "4 w [10 -5] 0 d 20 50 m 80 50 l S", {{20, 79}}},
  };
  for (const Case& c : cases) {
    Picture picture = draw(c.content);
    ASSERT_GT(picture.width, 0) << c.name;
    EXPECT_EQ(runs(picture, 49), c.expected) << c.name;
  }
}

TEST_F(PathDashTest, EverySubpathStartsThePatternAfresh) {
  Picture picture = draw("4 w [10 5] 0 d 20 50 m 32 50 l 40 50 m 80 50 l S");
  EXPECT_EQ(runs(picture, 49), (std::vector<InkRun>{{20, 29}, {40, 49}, {55, 64}, {70, 79}}));
}

TEST_F(PathDashTest, ZeroLengthDashesWithRoundCapsAreDots) {
  Picture picture = draw("8 w 1 J [0 20] 0 d 20 50 m 80 50 l S");
  // Dots at 20, 40, 60 and 80, each about the line's width across.
  const std::vector<InkRun> dots = runs(picture, 49);
  ASSERT_EQ(dots.size(), 4u);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const int centre = 20 + 20 * static_cast<int>(i);
    EXPECT_LE(dots[i].first, centre - 2) << i;
    EXPECT_GE(dots[i].second, centre + 1) << i;
    EXPECT_LE(dots[i].second - dots[i].first, 9) << i;
  }
  // With butt caps they draw nothing wide.
  Picture butt = draw("8 w 0 J [0 20] 0 d 20 50 m 80 50 l S");
  for (const InkRun& run : runs(butt, 49)) EXPECT_LE(run.second - run.first, 1);
}

// A subpath of one place under a pattern that starts on is a dot with round
// caps, as without a pattern (it drew nothing); under one that starts in a
// gap, or with butt caps, nothing.
TEST_F(PathDashTest, ASubpathOfOnePlaceIsADotWhereThePatternStartsOn) {
  struct Case {
    const char* content;
    std::vector<InkRun> expected;
  } cases[] = {
      {"8 w 1 J [10 5] 0 d 40.5 50.5 m 40.5 50.5 l S", {{37, 44}}},
      {"8 w 1 J [10 5] 0 d 40.5 50.5 m 40.5 50.5 l 60 50 m 70 50 l S", {{37, 44}, {56, 73}}},
      {"8 w 1 J [10 5] 12 d 40.5 50.5 m 40.5 50.5 l S", {}},
      {"8 w [10 5] 0 d 40.5 50.5 m 40.5 50.5 l S", {}},
  };
  for (const Case& c : cases) {
    Picture picture = draw(c.content);
    ASSERT_GT(picture.width, 0) << c.content;
    EXPECT_EQ(runs(picture, 49), c.expected) << c.content;
  }
}

TEST_F(PathDashTest, APatternTooFineForItsPathIsDrawnSolid) {
  // Two hundred thousand steps along 100 points: over the budget.
  Picture fine = draw("4 w [0.001 0.0005] 0 d 20 50 m 120 50 l S");
  EXPECT_EQ(runs(fine, 49), (std::vector<InkRun>{{20, 119}}));
  // Well within it, the same line is dashed.
  Picture coarse = draw("4 w [1 1] 0 d 20 50 m 120 50 l S");
  EXPECT_EQ(runs(coarse, 49).size(), 50u);
}

}  // namespace
