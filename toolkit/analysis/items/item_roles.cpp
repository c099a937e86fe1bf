/*
 * Answers yes-or-no questions about an item's role by handing it to the matching function pointer
 * of the export services record, which is fetched anew on each call, and reduces the answer to 1
 * or 0.
 */
#include "analysis/items/item_roles.h"

#include "analysis/items/ditem.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

int ask(int (*test)(int), uint8_t role) { return role != kItemNoRole && test && test(role) ? 1 : 0; }

}  // namespace

int roleIsHeading(uint8_t role) { return ask(trvExportServices()->entityIsHeading, role); }
int roleIsByline(uint8_t role) { return ask(trvExportServices()->entityIsByline, role); }
int roleIsMergeable(uint8_t role) { return ask(trvExportServices()->entityIsMergeable, role); }
int roleIsCaption(uint8_t role) { return ask(trvExportServices()->entityGetCaptionFlag, role); }
