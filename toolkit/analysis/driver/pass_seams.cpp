#include "analysis/driver/pass_seams_internal.h"

int seamSplitWordsAtLinks(TRVPage*) { return 0; }
DItem* seamWordTable(TRVPage*, WordRec*) { return nullptr; }
int seamSplitGappyLine(TRVPage*) { return 0; }
float seamCaptionScore(TRVPage*, DItem*) { return 0; }
int seamRightToLeftStep(int step, TRVPage*) { return step; }
int seamEntitiesFromStructure(TRVDoc*) { return 0; }
void seamPrunePictures(TRVPage*) {}
int seamRolesByFont(TRVPage*) { return 0; }
int seamCaptions(TRVPage*) { return 0; }
int seamArticleStructure(TRVPage*) { return 0; }
int seamHeadlineRoles(TRVPage*) { return 0; }
int seamCaptionFollowUps(TRVPage*) { return 0; }
int seamStoryMembers(TRVPage*) { return 0; }
int seamConfidence(TRVPage*) { return 0; }
int seamChainsAndBreaks(TRVPage*) { return 0; }
