/*
 * Answers 0 without touching the page, so storyPasses goes straight on.
 */
#include "analysis/driver/pass_seams_internal.h"

int seamRolesByFont(TRVPage*) { return 0; }
