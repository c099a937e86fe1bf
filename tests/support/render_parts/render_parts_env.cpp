// The rendering suite runs as the application does: the fonts, document and
// rendering libraries add their engine parts before any test starts the engine.
#include <gtest/gtest.h>

#include "render/context/render_engine.h"

namespace {

class RenderEngineParts : public testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(fpRenderAddEngineParts(), 0); }
};

[[maybe_unused]] testing::Environment* const kRenderEngineParts =
    testing::AddGlobalTestEnvironment(new RenderEngineParts);

}  // namespace
