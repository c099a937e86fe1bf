#pragma once
// SYLK pages: every galley outside a table becomes a table of one cell.
struct TRVPage;

// 0, or error 4 with the tables made so far kept by the page.
int sylkWrapLooseGalleys(TRVPage* page);
