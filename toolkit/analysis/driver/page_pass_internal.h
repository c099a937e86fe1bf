#pragma once
// The driver's own steps, shared by its files.
struct TRVPage;

// One iteration over the page: 0 or the error of the failing pass.
int pagePass(TRVPage* page);

// The passes after the galleys are built: roles, captions, chains and
// columns, headlines and stories, line splits and paragraph breaks. 0 or
// the error of the failing pass.
int storyPasses(TRVPage* page);
