// The roles every export starts with, and the roles of a tagged document's
// structure.
#include <cstdlib>
#include <string>

#include "core/base/memory_guard.h"
#include "core/objects/document_record.h"
#include "doc/model/tag_info.h"
#include "export/roles/entity.h"

namespace {

struct DefaultRole {
  const char* name;
  int colour;
  int mergeable;
  int plain;
  int caption;
};

constexpr DefaultRole kDefaultRoles[] = {
    {"Any", 0, 0, 0, 0},          {"Text", 0x0000A0, 1, 1, 0},  {"Headline", 0xD00000, 0, 0, 0},
    {"BreakOut", 0xD05000, 0, 0, 0}, {"SubHead", 0xD05000, 0, 0, 0}, {"Byline", 0x00D000, 0, 0, 0},
    {"Caption", 0xD030D0, 0, 0, 1}, {"Photo", 0, 0, 0, 0},
};

// Longest part of a tag name that goes into its role's texts.
constexpr std::size_t kTagTextLength = 89;

// The tag name as it may stand in a template that is written as markup.
std::string tagText(const char* name) {
  std::string text;
  const std::string cut = std::string(name).substr(0, kTagTextLength);
  for (const char c : cut) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '[')
      text += "[[";
    else if (byte < 0x20 || std::string("<>&\"'\\{}").find(c) != std::string::npos)
      text += '_';
    else
      text += c;
  }
  return text;
}

int addStructureRole(const char* name) {
  const int id = entityCreate(name);
  if (id < 0) return -1;
  const std::string text = tagText(name);
  return entitySetTexts(id, ("<" + text + ">\r\n").c_str(), "", ("</" + text + ">\r\n").c_str(), 0);
}

}  // namespace

int entitiesCreateDefaults() {
  int id = -1;
  for (const DefaultRole& role : kDefaultRoles) {
    if ((id = entityCreate(role.name)) < 0) return -1;
    entitySetColour(id, role.colour);
    entitySetMergeable(id, role.mergeable);
    entitySetPlain(id, role.plain);
    entitySetCaptionFlag(id, role.caption);
  }
  return id;
}

int entitiesFromStructure(FPDoc* doc) {
  int32_t count = 0;
  const char** names = doc && doc->tagInfo ? fpDocGetTagCatalogue(doc->tagInfo, &count) : nullptr;
  trvGuardMemory("entitiesFromStructure", [&] {
    for (int32_t i = 0; i < count; ++i)
      if (entityFindByName(names[i]) == kEntityAny && std::string(names[i]) != "Any" && addStructureRole(names[i]) != 0)
        break;
    return 0;
  });
  std::free(names);
  return 0;
}
