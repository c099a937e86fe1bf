#include "analysis/driver/pass_seams_internal.h"

int seamEntitiesFromStructure(TRVDoc*) { return 0; }
int seamRolesByFont(TRVPage*) { return 0; }
