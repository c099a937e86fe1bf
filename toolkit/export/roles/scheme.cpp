/*
 * Keeps the singly linked lists of role references: makes, finds, resets and frees their nodes,
 * and turns a modifier character into its quantity.
 */
#include "export/roles/scheme.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

Scheme* schemeCreate(int entity, int modifier) {
  auto* scheme = static_cast<Scheme*>(trvMalloc(sizeof(Scheme), "Scheme"));
  if (!scheme) {
    trvSetError(kErrOutOfMemory, "Cannot create scheme");
    return nullptr;
  }
  *scheme = Scheme{entity, modifier, 0, nullptr};
  return scheme;
}

void schemeListFree(Scheme* head) {
  while (head) {
    // Read before the node is freed.
    Scheme* next = head->next;
    std::free(head);
    head = next;
  }
}

Scheme* schemeFind(Scheme* head, int entity) {
  for (; head; head = head->next)
    if (head->entity == entity) return head;
  return nullptr;
}

void schemeResetCounts(Scheme* head) {
  for (; head; head = head->next) head->count = 0;
}

// For "Text*" the '*' gives kSchemeAny; for "Byline" the 'e' falls to the default, kSchemeOne.
int schemeModifier(char16_t c) {
  switch (c) {
    case '*': return kSchemeAny;
    case '+': return kSchemeSome;
    case '?': return kSchemeOptional;
    default: return kSchemeOne;
  }
}
