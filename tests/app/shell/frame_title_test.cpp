/*
 * Checks the window title: document name before program name, a star in front while changed, the
 * program name alone without a document.
 */
#include "shell/frame_title.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTitle, NameMarkedWhileChanged) {
  EXPECT_EQ(frameTitle("a.pdf", false), "a.pdf - Folvo");
  EXPECT_EQ(frameTitle("a.pdf", true), "*a.pdf - Folvo");
  EXPECT_EQ(frameTitle("Untitled", true), "*Untitled - Folvo");
  EXPECT_EQ(frameTitle("", false), "Folvo");
  EXPECT_EQ(frameTitle("", true), "Folvo") << "no document, nothing to mark";
}

}  // namespace
