/*
 * Keeps a character's decoration flags in a record that is allocated from the page's chain the
 * first time a slot is switched on. Switching off later only clears `on`, so the record and its
 * other values stay. A successful change ends by marking the node changed in its document.
 */
#include "edit/format/decoration_record.h"

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

namespace {

bool validSlot(int slot) { return slot == 0 || slot == 1; }

TextEditRecord* newRecord(FPPage* page) {
  auto* record = static_cast<TextEditRecord*>(trvChainAllocr(page->chain, sizeof(TextEditRecord)));
  if (!record) return nullptr;
  *record = {};
  // Both slots get the defaults, so switching on the second one later needs no further set-up.
  for (TDSlot& slot : record->slots) {
    slot.autoOffset = slot.autoWeight = slot.colourMode = 1;
    slot.colour.space = kSpaceDeviceGray;
    slot.colour.count = 1;
  }
  return record;
}

}  // namespace

int fpTDGetFlag(const TextEditRecord* record, int slot) {
  return record && validSlot(slot) ? record->slots[slot].on : 0;
}

std::size_t fpTDSize() { return sizeof(TextEditRecord); }

int fpTDSetCharFlag(FPPage* page, VisObj* node, int slot, int on) {
  if (!node || node->kind != kVisText || !validSlot(slot)) return 0;
  VisText* text = fpVisText(node);
  if (!text->editRecord) {
    if (!on) return 0;
    if (!(text->editRecord = newRecord(page))) return trvGetError();
  }
  text->editRecord->slots[slot].on = on ? 1 : 0;
  return fpVisMarkChanged(page->doc, node);
}
