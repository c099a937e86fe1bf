// The suites that read documents run as the application does: the fonts and
// document libraries add their engine parts before any test starts the engine.
#include <gtest/gtest.h>

#include "doc/model/doc_engine.h"

namespace {

class DocEngineParts : public testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(fpDocAddEngineParts(), 0); }
};

[[maybe_unused]] testing::Environment* const kDocEngineParts =
    testing::AddGlobalTestEnvironment(new DocEngineParts);

}  // namespace
