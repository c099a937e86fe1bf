#pragma once
// The check of a corpus page changed in memory: the document saved, then
// the saved file's page compared with the source's (the text poppler reads,
// blanks aside, and poppler's pictures region by region).
#include <filesystem>

#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "support/page_oracle.h"

namespace folvo::test {

// Saves `doc` (its written content checked) into `dir`, releases `page`
// and closes the document, then expects the saved file's page `pageNumber`
// (from 1) to read and draw as `source`'s. Fails the test when the save
// fails.
void expectSavedPageAsSource(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                             const std::filesystem::path& dir, const RegionTolerance& tolerance, int pageNumber = 1);

// The same, but the saved page is held to the source saved with every page
// written anew (rewritten_page.h) to the pixel and the word: an edit that
// changed nothing there writes what the writer writes for the source.
void expectSavedPageAsRewritten(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                                const std::filesystem::path& dir, int pageNumber = 1);

}  // namespace folvo::test
