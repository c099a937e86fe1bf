/*
 * Takes back one change to a paragraph's property dictionary. The old value returns if the node
 * still uses the dictionary it was saved from; otherwise the key is removed.
 */
#include "core/objects/dict.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "edit/styles/styles.h"
#include "edit/undo/para_property_undo_internal.h"
#include "edit/undo/undo_info_internal.h"

int undoParaProperty(FPSelect*, FPUndoRecord* record, FPUndoInfo* info) {
  const auto* saved = static_cast<const ParaPropertyUndo*>(record->payload);
  VisObj* node = record->node;
  FPObj* props = fpVisGetPropsObj(node);
  FPDict* dict = props && props->type == kObjDict ? props->v.dict : nullptr;
  if (!saved || !dict) return 0;
  if (dict == saved->owner && saved->oldValue.type != kObjNull) {
    if (int rc = fpDictPut(dict, saved->key, &saved->oldValue)) return rc;
  } else {
    fpDictRemoveKey(dict, saved->key);
    FPDict* parent = styleGetParent(dict);
    // A dictionary down to one entry adds nothing of its own here, so the node is tagged with the
    // parent style directly.
    if (dict->count == 1 && parent) node->tag = fpObjMakeDict(parent);
  }
  undoInfoTakePage(info, record->page);
  if (record->items) undoInfoJoin(info, record->items->bounds);
  info->galleyChanged = 1;
  return 0;
}
