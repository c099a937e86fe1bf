/*
 * Answers two drawing requests with the not-available error, which path drawing treats as a part
 * left undrawn.
 */
#include "render/ops/render_seams.h"

#include "core/base/error_status.h"

namespace {

int notYet(const char* what) { return trvSetError(kErrNotAvailable, "%s is not available yet", what); }

}  // namespace

int renderSeamOutlinePath() { return notYet("Drawing pattern outlines"); }
int renderSeamPatternSelect() { return notYet("Painting with tiling patterns"); }
