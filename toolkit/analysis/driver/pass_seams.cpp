#include "analysis/driver/pass_seams_internal.h"

int seamSplitWordsAtLinks(TRVPage*) { return 0; }
int seamEntitiesFromStructure(TRVDoc*) { return 0; }
int seamRolesByFont(TRVPage*) { return 0; }
