#pragma once
// The passes of the analysis that this library does not hold yet: each
// answers as the page stands without its results (no tagged tables, pictures,
// widgets, captions, stories, chains or line splits), so the
// driver runs every step in its final order; each is replaced by the real
// pass once it exists.
struct DItem;
struct TRVDoc;
struct TRVPage;
struct WordRec;

// Words split at the export's link-source areas: none are gathered.
int seamSplitWordsAtLinks(TRVPage* page);
// The table item of the cell holding a word's structure element: none.
DItem* seamWordTable(TRVPage* page, WordRec* word);
// The split of the current line at wide gaps: none.
int seamSplitGappyLine(TRVPage* page);
// The caption score of a galley: no galley is a caption.
float seamCaptionScore(TRVPage* page, DItem* galley);
// A right-to-left step: the step number stays, nothing repeats.
int seamRightToLeftStep(int step, TRVPage* page);
// Export roles for the structure tree's role names: none are added.
int seamEntitiesFromStructure(TRVDoc* doc);

// The picture list's pruning and order (captions' pictures): left as found.
void seamPrunePictures(TRVPage* page);

// Steps of the story pass: roles by font and break-outs; captions; bylines,
// headlines, galley chains and columns; headline roles; caption follow-ups;
// story members; the confidence test; thread and chain links, line splits,
// paragraph breaks and continuation flags. Nothing is marked or linked.
int seamRolesByFont(TRVPage* page);
int seamCaptions(TRVPage* page);
int seamArticleStructure(TRVPage* page);
int seamHeadlineRoles(TRVPage* page);
int seamCaptionFollowUps(TRVPage* page);
int seamStoryMembers(TRVPage* page);
int seamConfidence(TRVPage* page);
int seamChainsAndBreaks(TRVPage* page);
