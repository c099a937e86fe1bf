/*
 * Maps command numbers to tool tip texts through one table searched from the top, so the first row
 * of a command would win over a later one. The texts are string literals: callers may keep the
 * pointer and must not free it.
 */
#include "shell/tool_tips.h"

#include <iterator>

const ToolTipRow kToolTips[] = {
    {57601, "Open (Ctrl+O)"},
    {57603, "Save (Ctrl+S)"},
    {57607, "Print (Ctrl+P)"},
    {1170, "Fit Actual (Ctrl+1)"},
    {1171, "Fit in Window (Ctrl+0)"},
    {1172, "Fit Width (Ctrl+2)"},
    {1070, "Hand tool (H)"},
    {1071, "Zoom tool (Z)  Press Ctrl to zoom out"},
    {1072, "Crop Tool (C)"},
    {1073, "Sticky Note Tool (S)"},
    {1074, "Article Tool (A)"},
    {1075, "Table Box Tool (B)"},
    {1076, "Link tool (L)"},
    {1077, "Image Box Tool (I)"},
    {1079, "Selection Tool (V)"},
    // Menu labels.
    {1080, "Rotate Tool"},
    {1081, "Text Tool"},
    {1082, "Connect Text Blocks"},
    {1199, "Object Attributes"},
    {1228, "Pencil"},
    {1229, "Rectangle"},
    {1230, "Lines"},
    {1231, "Circles"},
    {1232, "Pen"},
};

// Counted here because the header declares the array without a size, so other files cannot measure
// it.
const int kToolTipCount = static_cast<int>(std::size(kToolTips));

const char* toolTipText(int command) {
  for (const ToolTipRow& row : kToolTips) {
    if (row.command == command) return row.tip;
  }
  return nullptr;
}
