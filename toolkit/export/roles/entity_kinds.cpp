// What kind of role an id names, by its name.
#include <cstring>

#include "core/text/char_class.h"
#include "export/roles/entity.h"
#include "export/roles/roles_internal.h"

namespace {

bool sameLetter(char a, char b) {
  return toLowerChar(static_cast<unsigned char>(a)) == toLowerChar(static_cast<unsigned char>(b));
}

// `name` starts with `part`, case ignored.
bool startsWith(const char* name, const char* part) {
  for (; *part; ++name, ++part)
    if (!*name || !sameLetter(*name, *part)) return false;
  return true;
}

// The name of role `id` holds `part`, case ignored.
bool nameHolds(int id, const char* part) {
  const Entity* entity = entityLookup(id);
  if (!entity) return false;
  for (const char* at = entity->name; *at; ++at)
    if (startsWith(at, part)) return true;
  return false;
}

}  // namespace

int entityIsPhoto(int id) {
  const Entity* entity = entityLookup(id);
  return entity && std::strlen(entity->name) == 5 && startsWith(entity->name, "photo");
}

int entityIsHeading(int id) { return nameHolds(id, "head"); }

int entityIsByline(int id) { return nameHolds(id, "byline"); }

int entityIsBody(int id) {
  const Entity* entity = entityLookup(id);
  return entity && (std::strcmp(entity->name, "Text") == 0 || nameHolds(id, "body"));
}
