// Names for the fonts, images and forms that written content uses: the one
// already given in the page's temporary map, else the one in the resources
// in force, else (images, forms) the node's own, else a new one.
#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "doc/write/content_write.h"
#include "doc/page/page_imports.h"
#include "doc/page/page_resources.h"
#include "fonts/font/font_record.h"

namespace {

// The first name found, or a new one for the object `key` of `source`.
FPName* nameFor(ContentWriter* w, const FPObj& value, FPObjKey key, const char* category) {
  if (key) {
    if (FPName* name = fpPageFindImportedResourceRef(w->page, key, category)) return name;
  }
  return fpPageFindResource(w->page, category, &value);
}

FPName* newName(ContentWriter* w, const FPObj& value, FPObjKey key, FPDoc* source, const char* category) {
  if (key) return fpPageImportResourceRef(w->page, source, key, category);
  return fpPageImportResource(w->page, source, &value, category);
}

// The node's own name when it still leads to this image or form.
bool ownNameLeadsTo(ContentWriter* w, const VisObj* node, FPStream* stream, FPName* own) {
  if (!own) return false;
  FPObj* found = fpPageLookupResource(w->page, "XObject", own->text, nullptr);
  trvClearError();
  if (!found || found->type != kObjFile || !found->v.stream) return false;
  if (node->kind == kVisFormStart) return found->v.stream == stream;
  return found->v.stream->dict == stream->dict;
}

}  // namespace

FPName* cwFontName(ContentWriter* w, FPFont* font) {
  if (!font || !font->dict) {
    trvSetError(kErrNoSuchObject, "No Name for Font Resource");
    return nullptr;
  }
  FPObj value = fpObjMakeDict(font->dict);
  FPObjKey key = font->dict->ownKey;
  if (FPName* name = nameFor(w, value, key, "Font")) return name;
  FPName* name = newName(w, value, key, font->dict->owner, "Font");
  if (!name) trvSetError(kErrNoSuchObject, "No Name for Font Resource");
  return name;
}

FPName* cwXObjectName(ContentWriter* w, const VisObj* node, FPStream* stream, FPName* ownName) {
  if (!stream || !stream->dict) {
    trvSetError(kErrNoSuchObject, "No XObject for a resource name");
    return nullptr;
  }
  FPObj value = fpObjMakeFile(stream);
  FPObjKey key = stream->dict->ownKey;
  if (FPName* name = nameFor(w, value, key, "XObject")) return name;
  if (ownNameLeadsTo(w, node, stream, ownName)) return ownName;
  // The stream object belongs to its dictionary's document; a copied
  // stream's data stays in the document it came from.
  return newName(w, value, key, stream->dict->owner, "XObject");
}
