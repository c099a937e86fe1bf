#pragma once
// Scheme references: one role macro of a story scheme, with the quantity its
// modifier allows and how many items were written for it in the current
// story. A scheme's list runs from its last role macro to its first.
#include <cstdint>

struct Scheme {
  int32_t entity;
  int32_t modifier;  // kSchemeOptional, kSchemeOne, kSchemeAny, kSchemeSome
  int32_t count;     // items written for it in the current story
  Scheme* next;
};

enum SchemeModifier {
  kSchemeOptional = 0,  // '?'
  kSchemeOne = 1,       // no modifier
  kSchemeAny = 2,       // '*'
  kSchemeSome = 3,      // '+'
};

// A new reference with count 0, owned by the caller until it joins a list.
// Null with error 4 "Cannot create scheme".
Scheme* schemeCreate(int entity, int modifier);

// Frees the list from `head` on.
void schemeListFree(Scheme* head);

// The first reference to `entity`, or null.
Scheme* schemeFind(Scheme* head, int entity);

// Every count of the list becomes 0.
void schemeResetCounts(Scheme* head);

// The modifier that the last character of a role name gives.
int schemeModifier(char16_t c);
