// The Image Properties rows: the attribute lines in pairs, a last property
// without a value standing alone.
#include "shell/image_properties.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageProperties, LinesPairIntoRows) {
  const std::vector<ImagePropertyRow> rows =
      imagePropertyRows({"Colour space", "DeviceRGB", "", "", "No OPI information found"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].property, "Colour space");
  EXPECT_EQ(rows[0].value, "DeviceRGB");
  EXPECT_EQ(rows[1].property, "");
  EXPECT_EQ(rows[2].property, "No OPI information found");
  EXPECT_EQ(rows[2].value, "");
  EXPECT_TRUE(imagePropertyRows({}).empty());
}

}  // namespace
