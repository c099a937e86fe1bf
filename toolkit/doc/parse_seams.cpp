/*
 * Each function returns 0 and leaves its page untouched.
 */
#include "doc/parse_seams.h"

int parseSeamSplitTextRuns(FPPage*) { return 0; }
int parseSeamJoinTextRuns(FPPage*) { return 0; }
int parseSeamMergeImageStripsOn() { return 0; }
int parseSeamMergeImageStrips(FPPage*) { return 0; }
int parseSeamAddWidgets(FPPage*) { return 0; }
