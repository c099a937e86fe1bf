/*
 * Sets the space after paragraphs by vote: gaps between a paragraph and the next in its galley are
 * counted under the paragraph's dictionary, and the most frequent value is written back once the
 * whole story is counted. Paragraphs that share a dictionary therefore vote together.
 */
#include <cmath>

#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/para_stats_internal.h"
#include "edit/styles/styles.h"

void fpTLStatAdd(TLStats* stats, FPDict* dict, float value) {
  std::vector<TLStatEntry>* entries = nullptr;
  for (auto& [owner, counted] : stats->dicts)
    if (owner == dict) entries = &counted;
  if (!entries) entries = &stats->dicts.emplace_back(dict, std::vector<TLStatEntry>{}).second;
  for (TLStatEntry& entry : *entries)
    if (std::fabs(entry.value - value) < 0.0001f) {
      ++entry.count;
      return;
    }
  entries->push_back({value, 1});
}

int tlSpaceAfterFromStats(TLine* line) {
  TLStats stats;
  for (TLine* a = fpTLFirstLine(line); a && a->next; a = a->next) {
    TLine* b = a->next;
    if (!fpTLLineEndsParaMark(a) || b->galley != a->galley) continue;
    FPDict* dict = fpTLGetParaDict(a, nullptr);
    if (!dict) continue;
    // Cut to hundredths so that nearly equal gaps fall together: baselines 30.004 apart with
    // leading 12 count as 18.
    fpTLStatAdd(&stats, dict, std::trunc((a->baseline - b->baseline - fpTLGetLeading(b, nullptr)) * 100) * 0.01f);
  }
  for (const auto& [dict, entries] : stats.dicts) {
    const TLStatEntry* best = &entries.front();
    for (const TLStatEntry& entry : entries)
      if (entry.count > best->count) best = &entry;
    styleSetReal(dict, "SpaceAfter", best->value);
  }
  return 0;
}
