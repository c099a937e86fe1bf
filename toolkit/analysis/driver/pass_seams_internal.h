#pragma once
// The steps of the analysis that wait on what other parts of the toolkit
// do not give yet: each answers as the page stands without it, so the
// driver runs every step in its final order.
struct DItem;
struct TRVDoc;
struct TRVPage;
struct WordRec;

// Roles given by the roles' font rules: no role keeps such rules.
int seamRolesByFont(TRVPage* page);
