// The icons of note items: their lists, sizes and bitmaps.
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/annots/annot_icon.h"
#include "doc/annots/vis_recolour.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_note.h"
#include "doc/page/page.h"

namespace {

// Loads note icons from files as drawing lists, has bitmaps drawn from them, and puts both on note
// items. Drawing goes through one renderer shared by the whole program, which trvAnnotJoinRenderer
// sets; until then lists and sizes are still stored but annotIconRender leaves the bitmap null. A
// bitmap shows its list as it was when drawn, so recolouring and resizing must come before
// rendering. The item's colour tells the recolouring which colour to look for in the lists, so the
// two have to change together.
AnnotIconRenderer gRenderer = nullptr;

const float kYellow[3] = {1, 1, 0};

void setColour(float* colour, const float* value) { std::memcpy(colour, value, 3 * sizeof(float)); }

// The file's name without its folders and from its first "." on.
void iconNameOf(const char* path, char* name) {
  const char* base = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '/' || *c == '\\') base = c + 1;
  }
  // The first dot ends the name, not the last: "icons/Note.big.pdf" gives "Note". Longer names are
  // cut to leave room for the terminator.
  std::size_t length = std::strcspn(base, ".");
  if (length >= kAnnotIconNameSize) length = kAnnotIconNameSize - 1;
  std::memcpy(name, base, length);
  name[length] = '\0';
}

// The icon file's list and size into `icon`: 0, or the load's error (an
// icon that draws nothing gives an empty list and no error).
int loadIcon(FPDoc* doc, const char* path, AnnotIcon* icon) {
  // A null list can mean failure or an icon that draws nothing, and only the error state tells
  // them apart, so an older error must be cleared first.
  trvClearError();
  int height = 0, width = 0;
  icon->list = fpAnnotLoadIcon(doc, path, &height, &width);
  if (!icon->list && trvGetError()) return trvGetError();
  icon->height = height;
  icon->width = width;
  return 0;
}

// The note's icons loaded and drawn on page `pageIndex`.
int loadIcons(FPDoc* doc, int32_t pageIndex, AnnotItem* item, const char* iconFile, const char* downIconFile) {
  if (int rc = loadIcon(doc, iconFile, &item->normalIcon)) return rc;
  if (int rc = loadIcon(doc, downIconFile, &item->downIcon)) return rc;
  FPPage* page = fpDocGetPage(doc, pageIndex);
  if (!page) return trvGetError();
  annotIconRender(page, &item->normalIcon);
  annotIconRender(page, &item->downIcon);
  fpPageRelease(page);
  return 0;
}

}  // namespace

void trvAnnotJoinRenderer(AnnotIconRenderer renderer) { gRenderer = renderer; }

void* trvAnnotRenderIcon(FPPage* page, VisObj* list, int32_t width, int32_t height) {
  if (!page || !list) return nullptr;
  // A direct call without a renderer sets an error. annotIconRender checks for one beforehand, so
  // there a missing renderer passes silently.
  if (!gRenderer) {
    trvServiceMissing("Drawing note icons");
    return nullptr;
  }
  const FPColour colour = fpColourMakeRGB(0, 0, 0);
  // The height goes first: an icon 20 wide and 30 high gives {30, 0, 0, 20}, an area starting at
  // the origin.
  const FPRect area{static_cast<float>(height), 0, 0, static_cast<float>(width)};
  return gRenderer(page, list, &colour, &area);
}

void annotIconRender(FPPage* page, AnnotIcon* icon) {
  // The icon owns its bitmap, so the old one goes before the pointer is replaced; the list is kept
  // for later drawings.
  std::free(icon->bitmap);
  icon->bitmap = gRenderer && icon->list ? trvAnnotRenderIcon(page, icon->list, icon->width, icon->height) : nullptr;
}

void annotIconClear(AnnotIcon* icon) {
  std::free(icon->bitmap);
  trvChainFree(icon->chain);
  *icon = AnnotIcon{};
}

AnnotItem* trvAnnotNewNote(FPDoc* doc, int32_t pageIndex, const char* iconFile, const char* downIconFile) {
  AnnotItem* item = trvAnnotNew();
  if (!item) return nullptr;
  item->subtype = fpNameIntern("Text");
  // A new note starts in the colour its icon files are drawn in, so its lists need no recolouring
  // here.
  setColour(item->colour, kYellow);
  setColour(item->iconColour, kYellow);
  item->pages = annotPageSpan(pageIndex, pageIndex);
  iconNameOf(iconFile ? iconFile : "", item->iconName);
  item->iconsSet = 1;
  // Any failure frees the whole item, so the caller gets a complete note or null.
  if (!item->subtype || loadIcons(doc, pageIndex, item, iconFile, downIconFile)) {
    trvAnnotFree(item);
    return nullptr;
  }
  return item;
}

int trvAnnotChangeIcons(FPDoc* doc, int32_t pageIndex, AnnotItem* item, const char* iconFile,
                        const char* downIconFile) {
  if (!item || !iconFile) return trvSetError(kErrInvalidArgument, "No note or icon file");
  // The new icons are built in locals, so a file that fails to load or a missing page leaves the
  // note's present icons in place.
  AnnotIcon normal{}, down{};
  if (int rc = loadIcon(doc, iconFile, &normal)) return rc;
  // Without a down icon file the new down icon stays empty, and it still replaces the old one
  // below.
  if (downIconFile) {
    if (int rc = loadIcon(doc, downIconFile, &down)) return rc;
  }
  FPPage* page = fpDocGetPage(doc, pageIndex);
  if (!page) return trvGetError() ? trvGetError() : trvSetError(kErrInvalidArgument, "No page for the note");
  // The files draw in yellow: the lists take the note's colour first.
  if (std::memcmp(item->colour, kYellow, sizeof kYellow) != 0) {
    const FPColour yellow = fpColourMakeRGB(kYellow[0], kYellow[1], kYellow[2]);
    const FPColour colour = fpColourMakeRGB(item->colour[0], item->colour[1], item->colour[2]);
    for (AnnotIcon* icon : {&normal, &down}) {
      if (icon->list) fpVisRecolourList(icon->list, &colour, &yellow);
    }
  }
  // Drawn only after the recolouring above, since a bitmap does not follow later changes to its
  // list.
  annotIconRender(page, &normal);
  annotIconRender(page, &down);
  fpPageRelease(page);
  // The old bitmaps and chains are freed first. The plain struct copies then hand the new ones to
  // the item, so the locals must not be cleared.
  annotIconClear(&item->normalIcon);
  annotIconClear(&item->downIcon);
  item->normalIcon = normal;
  item->downIcon = down;
  setColour(item->iconColour, item->colour);
  iconNameOf(iconFile, item->iconName);
  item->iconsSet = 1;
  return 0;
}

void trvAnnotRecolourNote(FPPage* page, AnnotItem* item, float red, float green, float blue) {
  if (!item) return;
  // Taken before the item's colour is overwritten at the end. Turning a yellow note red replaces
  // {1, 1, 0} with {1, 0, 0} in the lists, and the next call then looks for red.
  const FPColour old = fpColourMakeRGB(item->colour[0], item->colour[1], item->colour[2]);
  const FPColour colour = fpColourMakeRGB(red, green, blue);
  for (AnnotIcon* icon : {&item->normalIcon, &item->downIcon}) {
    if (!icon->list) continue;
    fpVisRecolourList(icon->list, &colour, &old);
    // Without a page the lists change but the bitmaps keep the old colour until they are next
    // drawn.
    if (page) annotIconRender(page, icon);
  }
  const float value[3] = {red, green, blue};
  setColour(item->colour, value);
}

void* trvAnnotSetIcon(FPPage* page, AnnotItem* item, VisObj* list, int32_t height, int32_t width, int down) {
  if (!item) return nullptr;
  // The given list is taken to be drawn in yellow, so it is recoloured only when the note has
  // another colour.
  if (std::memcmp(item->colour, kYellow, sizeof kYellow) != 0) {
    const FPColour yellow = fpColourMakeRGB(kYellow[0], kYellow[1], kYellow[2]);
    const FPColour colour = fpColourMakeRGB(item->colour[0], item->colour[1], item->colour[2]);
    fpVisRecolourList(list, &colour, &yellow);
  }
  AnnotIcon* icon = down ? &item->downIcon : &item->normalIcon;
  icon->list = list;
  icon->width = width;
  icon->height = height;
  // List and size must be in place first, as the drawing reads them from the icon. The bitmap
  // returned stays the icon's and is null when nothing could be drawn.
  annotIconRender(page, icon);
  return icon->bitmap;
}

void trvAnnotSetIcons(AnnotItem* item, VisObj* normalList, VisObj* downList, int32_t height, int32_t width,
                      void* normalBitmap, void* downBitmap, const char* iconName) {
  // Both bitmaps are required; lacking either, the item is left unchanged.
  if (!item || !normalBitmap || !downBitmap) return;
  // Clearing frees the present bitmaps, so the ones passed in must not be the item's own. The item
  // takes the new ones over and later releases them with std::free.
  annotIconClear(&item->normalIcon);
  annotIconClear(&item->downIcon);
  item->normalIcon = AnnotIcon{normalBitmap, width, height, normalList, nullptr};
  item->downIcon = AnnotIcon{downBitmap, width, height, downList, nullptr};
  item->iconsSet = 1;
  // A null name keeps the previous icon name.
  if (iconName) {
    std::strncpy(item->iconName, iconName, kAnnotIconNameSize - 1);
    item->iconName[kAnnotIconNameSize - 1] = '\0';
  }
}
