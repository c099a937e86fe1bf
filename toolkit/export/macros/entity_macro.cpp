// The role target: it answers every role name (a prefix of one, with the
// modifier '*', '+' or '?'), so it is registered late. In the scheme pass its
// match lists the role's reference in the current scheme, and the role
// names inside the role's own texts too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/base/alloc.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macros/macro_registrars.h"
#include "export/roles/entity.h"
#include "export/roles/entity_items.h"
#include "export/roles/proforma.h"
#include "export/roles/roles_internal.h"
#include "export/roles/scheme.h"

namespace {

// Role texts naming roles whose texts name roles ... are listed this deep.
constexpr int kRoleNesting = 16;

struct EntityMacro {
  int entity;    // of the name last matched
  int modifier;
  Srep* srep;
  // The roles whose texts one role macro's listing has expanded: each once,
  // so texts that name roles many times cost no more than the roles.
  uint8_t listed[kRavlinEntityCapacity];
  int depth;
};

// The role whose name starts with the `length` units of `stem`; an empty
// stem is "Any". -1 when none.
int roleOf(const char16_t* stem, std::size_t length) {
  const Ravlin* record = trvGetRavlin();
  for (int id = 0; record && id < record->entityCount; ++id) {
    const Entity* entity = record->entities[id];
    if (!entity) continue;
    std::size_t i = 0;
    while (i < length && entity->name[i] && stem[i] == static_cast<unsigned char>(entity->name[i])) ++i;
    if (i == length) return id;
  }
  return -1;
}

// The role names of the role's opening and closing texts (the scheme pass's
// check-only expansion writes nothing; failures there are not the match's).
void listRoleTexts(EntityMacro* macro, int entity) {
  if (macro->depth == kRoleNesting || macro->listed[entity]) return;
  const Entity* role = entityLookup(entity);
  macro->listed[entity] = 1;
  ++macro->depth;
  for (const char16_t* text : {role->opening, role->closing}) {
    char16_t none[1];
    int capacity = 1;
    if (text) srepExpand(macro->srep, none, &capacity, text, nullptr);
  }
  if (--macro->depth == 0) std::memset(macro->listed, 0, sizeof macro->listed);
}

void listReference(EntityMacro* macro) {
  Scheme* scheme = schemeCreate(macro->entity, macro->modifier);
  if (!scheme) return;
  if (proFormaAddScheme(trvGetProFormaId(), scheme) != 0) std::free(scheme);
  listRoleTexts(macro, macro->entity);
}

int entityMatch(const char16_t* name, void* data) {
  auto* macro = static_cast<EntityMacro*>(data);
  std::size_t length = istrlen(name);
  const int modifier = length ? schemeModifier(name[length - 1]) : kSchemeOne;
  if (length && (name[length - 1] == '*' || name[length - 1] == '+' || name[length - 1] == '?')) --length;
  const int entity = roleOf(name, length);
  if (entity < 0) return 0;
  macro->entity = entity;
  macro->modifier = modifier;
  if (srepGetSchemeMode(macro->srep)) listReference(macro);
  return 1;
}

int entityExpand0(char16_t** cur, char16_t* end, void* data) {
  return writeEntityItems(static_cast<EntityMacro*>(data)->entity, cur, end);
}

}  // namespace

void registerEntityMacro(Srep* srep) {
  auto* macro = static_cast<EntityMacro*>(trvMalloc(sizeof(EntityMacro), "Entity macro"));
  if (!macro) return;
  *macro = EntityMacro{};
  macro->srep = srep;
  SrepTarget* target = srepTargetCreate(entityMatch, entityExpand0, nullptr, macro);
  if (!target) {
    std::free(macro);
    return;
  }
  target->outputMapFlag = 0;
  srepAddTarget(srep, target);
}
