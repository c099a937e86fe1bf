// The entity table of the toolkit record: roles made, found, read and set.
#include "export/roles/entity.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "export/roles/roles_internal.h"

namespace {

// The role `id`, or null with error 19.
Entity* entityAt(int id) {
  // Differs from entityLookup only in recording the error, so it serves the functions that report
  // a bad id, while the plain tests use the silent lookup.
  Entity* entity = entityLookup(id);
  if (!entity) trvSetError(kErrOutOfRange, "Entity id out of range");
  return entity;
}

// The member pointer selects the field, so all the integer setters share one id check. Values are
// stored as given, without a range check.
int setFlag(int id, int32_t Entity::*field, int value) {
  Entity* entity = entityAt(id);
  if (!entity) return kErrOutOfRange;
  entity->*field = value;
  return 0;
}

// A 16-bit copy of `text`, null for an empty or null text; false when the
// copy cannot be made.
bool copyText(const char* text, char16_t** copy) {
  *copy = nullptr;
  // A null copy with a true result stands for an empty text, so callers must test the result and
  // not the pointer.
  if (!text || !*text) return true;
  *copy = istrdupc(text);
  return *copy != nullptr;
}

int noRoom() { return trvSetError(kErrOutOfMemory, "No memory for new section"); }

}  // namespace

Entity* entityLookup(int id) {
  const Ravlin* record = trvGetRavlin();
  // The result can also be null for an id within range: the slot at 255 is kept empty.
  if (!record || id < 0 || id >= record->entityCount) return nullptr;
  return record->entities[id];
}

int entityCreate(const char* name) {
  Ravlin* record = rolesRecord();
  if (!record) return -1;
  for (int id = 0; id < record->entityCount; ++id)
    if (record->entities[id] && std::strcmp(record->entities[id]->name, name) == 0) return id;
  // The id that means "no role" stays empty.
  if (record->entityCount == kEntityNone) record->entities[record->entityCount++] = nullptr;
  // The count is the next id, so 998 is still accepted and the table needs room for 999 entries.
  if (record->entityCount > kEntityMaxId) {
    trvSetError(kErrLimitCheck, "Too many entities");
    return -1;
  }
  auto* entity = static_cast<Entity*>(trvMalloc(sizeof(Entity), "Entity"));
  if (entity) {
    // Clearing first leaves the three texts null, which means empty, and all flags 0.
    std::memset(entity, 0, sizeof *entity);
    entity->name = trvStrdup(name);
  }
  if (!entity || !entity->name) {
    // Freeing the record alone is enough, since the name is the only allocation it could own and
    // that one has failed.
    std::free(entity);
    noRoom();
    return -1;
  }
  entity->id = record->entityCount;
  record->entities[record->entityCount++] = entity;
  return entity->id;
}

// A result of 0 is ambiguous: the name is unknown, the toolkit has no record, or the role really
// has id 0.
int entityFindByName(const char* name) {
  const Ravlin* record = trvGetRavlin();
  for (int id = 0; record && id < record->entityCount; ++id)
    if (record->entities[id] && std::strcmp(record->entities[id]->name, name) == 0) return id;
  return kEntityAny;
}

const char* entityGetName(int id) {
  const Entity* entity = entityAt(id);
  return entity ? entity->name : nullptr;
}

int entitySetColour(int id, int value) { return setFlag(id, &Entity::colour, value); }
int entitySetMergeable(int id, int value) { return setFlag(id, &Entity::mergeable, value); }
int entitySetPlain(int id, int value) { return setFlag(id, &Entity::plain, value); }
int entitySetCaptionFlag(int id, int value) { return setFlag(id, &Entity::caption, value); }

int entityGetCaptionFlagChecked(int id, int* value) {
  const Entity* entity = entityAt(id);
  if (!entity) return kErrOutOfRange;
  *value = entity->caption;
  return 0;
}

// Missing texts come back as empty strings, so on success neither output is null. The pointers
// still belong to the role and must not be freed.
int entityGetTexts(int id, const char16_t** opening, const char16_t** closing) {
  const Entity* entity = entityAt(id);
  if (!entity) return kErrOutOfRange;
  *opening = entity->opening ? entity->opening : u"";
  *closing = entity->closing ? entity->closing : u"";
  return 0;
}

int entitySetTexts(int id, const char* opening, const char* middle, const char* closing, int value) {
  Entity* entity = entityAt(id);
  if (!entity) return kErrOutOfRange;
  // Starts as nulls so that the clean-up can free all three even when the first copy fails and the
  // others were not tried.
  char16_t* texts[3] = {};
  if (!copyText(opening, &texts[0]) || !copyText(middle, &texts[1]) || !copyText(closing, &texts[2])) {
    for (char16_t* text : texts) std::free(text);
    return noRoom();
  }
  // The old texts go only after every copy has succeeded, which is what leaves the role intact on
  // failure.
  for (char16_t* old : {entity->opening, entity->middle, entity->closing}) std::free(old);
  entity->opening = texts[0];
  entity->middle = texts[1];
  entity->closing = texts[2];
  entity->value = value;
  return 0;
}

int entityIsMergeable(int id) {
  const Entity* entity = entityLookup(id);
  return entity ? entity->mergeable : 0;
}

// An unknown role counts as plain, the opposite default to the other two tests, so no texts are
// expected around its items.
int entityIsPlain(int id) {
  const Entity* entity = entityLookup(id);
  return entity ? entity->plain : 1;
}

int entityGetCaptionFlag(int id) {
  const Entity* entity = entityLookup(id);
  return entity ? entity->caption : 0;
}

// Only the id is checked; the role itself is not changed.
int entityClearFontRules(int id) { return entityAt(id) ? 0 : kErrOutOfRange; }

int entitiesClearAll() { return trvClearEntities(); }

// The role's slot in the table is not cleared, so the caller must drop or overwrite that pointer.
void entityFree(Entity* entity) {
  if (!entity) return;
  for (void* owned : {static_cast<void*>(entity->name), static_cast<void*>(entity->opening),
                      static_cast<void*>(entity->middle), static_cast<void*>(entity->closing)})
    std::free(owned);
  std::free(entity);
}

const char* entityName(const Entity* entity) { return entity ? entity->name : nullptr; }
