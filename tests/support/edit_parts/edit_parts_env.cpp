// The editing suite runs as the application does: every library up to the
// editing engine adds its engine parts before any test starts the engine.
#include <gtest/gtest.h>

#include "edit/engine/edit_engine.h"

namespace {

class EditEngineParts : public testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(fpEditAddEngineParts(), 0); }
};

[[maybe_unused]] testing::Environment* const kEditEngineParts =
    testing::AddGlobalTestEnvironment(new EditEngineParts);

}  // namespace
