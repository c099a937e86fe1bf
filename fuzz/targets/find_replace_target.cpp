// Text found and replaced across a document as the find-and-replace
// command does it: the matches of a pattern (plain, whole words, case,
// wildcards) walked, then every one replaced, each replacement re-flowing
// its story, then every replacement undone and the document saved: the
// written content must read back as its lists, the file must open again.
// Bytes: the options (bit 0 case, bit 1 whole words, bit 2 wildcards, bit 3
// keep the case of each match), the pattern's length and its bytes (Latin-1,
// at most kMostPattern), the replacement's length and bytes likewise, then
// the document.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "edit/format/replace_info.h"
#include "edit/undo/undo.h"
#include "export/find/find.h"
#include "export/find/replace.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"

namespace {

constexpr int kMostPattern = 24;
// Matches walked, and undo steps taken, at most.
constexpr int kMostMatches = 200;

struct FindDeleter {
  void operator()(TRVFind* find) const { trvFindFree(find); }
};
struct ReplaceDeleter {
  void operator()(FPReplaceInfo* info) const { fpReplaceInfoFree(info); }
};
using FindPtr = std::unique_ptr<TRVFind, FindDeleter>;

std::u16string takeText(folvo::fuzz::InputBytes* in) {
  std::u16string text(in->byte() % (kMostPattern + 1), u' ');
  for (char16_t& c : text) c = in->byte();
  return text;
}

void walkMatches(TRVDoc* layout, const std::u16string& pattern, uint8_t options) {
  FindPtr find(trvFindCreate(layout, pattern.c_str(), options & 1, (options >> 1) & 1));
  if (!find) return;
  trvFindSetWildcards(find.get(), (options >> 2) & 1);
  for (int i = 0; i < kMostMatches; ++i) {
    TLSelect* match = trvFindNext(find.get());
    if (!match) break;
    std::free(match);
  }
}

void replaceAll(TRVDoc* layout, FPDoc* pdf, const std::u16string& pattern, const std::u16string& replacement,
                uint8_t options) {
  std::unique_ptr<FPReplaceInfo, ReplaceDeleter> info(fpReplaceInfoCreate());
  FindPtr find(trvFindCreate(layout, pattern.c_str(), options & 1, (options >> 1) & 1));
  if (!info || !find) return;
  info->text = static_cast<char16_t*>(std::malloc((replacement.size() + 1) * sizeof(char16_t)));
  if (!info->text) return;
  std::char_traits<char16_t>::copy(info->text, replacement.c_str(), replacement.size() + 1);
  info->keepCase = (options >> 3) & 1;
  info->reflowMode = 2;
  trvReplaceAll(find.get(), info.get());
  for (int i = 0; i < kMostMatches && fpSelectCanUndo(pdf->select); ++i) {
    FPUndoInfo* step = fpSelectUndoStep(pdf->select);
    if (!step) break;
    fpUndoInfoFree(step);
  }
}

}  // namespace

int fuzzFindReplace(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::layoutReady() || !folder.ready()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  const uint8_t options = in.byte();
  const std::u16string pattern = takeText(&in), replacement = takeText(&in);
  {
    folvo::fuzz::LayoutInput input(folder, in.rest(), in.restSize());
    if (input.pdf() && !pattern.empty()) {
      walkMatches(input.layout(), pattern, options);
      trvClearError();
      replaceAll(input.layout(), input.pdf(), pattern, replacement, options);
      trvClearError();
      folvo::fuzz::saveAndReopen(folder, input.pdf());
    }
  }
  folder.empty();
  return 0;
}
