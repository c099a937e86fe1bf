#include "doc/content/parse_seams_internal.h"

int parseSeamSplitTextRuns(FPPage*) { return 0; }
int parseSeamJoinTextRuns(FPPage*) { return 0; }
