#pragma once
// The items of a role written where a story scheme names it: the role
// macro's writing, in the quantity its modifier allows.
struct DItem;

// The next item of the current display items to write for role `entity`
// (0: any role): a picture or table of the role, a galley of the role, or
// a paragraph of the role inside a galley of another (handed out as a
// galley of that paragraph alone, the paragraph marked written). Null when
// none is left.
DItem* nextEntityItem(int entity);

// Writes the items of the active scheme's reference to `entity` through
// the active style, into `*cur` before `end`. 0, 25 "Entity '%s' not in
// scheme for '%s'", 4 "Could not create Memory Nozzle", the item writer's
// error, or 1 when the text does not fit.
int writeEntityItems(int entity, char16_t** cur, char16_t* end);
