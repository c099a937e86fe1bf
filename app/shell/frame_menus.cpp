/*
 * Builds the main window's menu bar as a tree of entries and trims it before use. One function per
 * menu lists its items, frameMenuSource joins them in bar order, and trimFrameMenus takes out some
 * commands and then the separators this leaves doubled; frameMenus runs the two in turn. An
 * entry's kind is held in its fields alone: a command number for an item, number 0 with a label
 * for a submenu, 0 without a label for a separator. menuItemText adds the shortcut only when an
 * entry's text is asked for.
 */
#include "shell/frame_menus.h"

#include <algorithm>

#include "shell/key_router.h"

namespace {

MenuEntry item(int command, const char* label) { return {command, label, {}}; }
MenuEntry separator() { return {}; }
MenuEntry menu(const char* label, std::vector<MenuEntry> items) { return {0, label, std::move(items)}; }

MenuEntry fileMenu() {
  return menu("&File", {item(57600, "&New"), item(57601, "&Open..."), item(537, "&Close"), separator(),
                        item(57603, "&Save"), item(57604, "Save &As..."), item(1211, "Re&vert to Saved..."),
                        separator(), item(1174, "&Export As..."), separator(), item(558, "Proper&ties..."),
                        item(559, "&Security..."), item(550, "&Change Log..."), separator(), item(57607, "&Print"),
                        separator(), item(57665, "E&xit")});
}

MenuEntry editMenu() {
  // The two remap items and Character Map are listed here but taken out by trimFrameMenus. That
  // leaves three separators in a row between Select None and Find, which removeStraySeparators
  // reduces to one.
  return menu("&Edit", {item(57643, "&Undo"), item(57644, "Red&o"), separator(), item(57635, "Cu&t"), item(57634, "&Copy"),
                        item(57637, "&Paste"), item(532, "&Delete Selection"), separator(),
                        item(1196, "Select &All"), item(465, "Select &None"), separator(),
                        item(kCmdRemapCharacters, "Remap C&haracters..."),
                        item(kCmdRemapSelection, "Remap Se&lection..."), separator(),
                        item(kCmdCharacterMap, "Character &Map..."), separator(), item(57636, "&Find..."),
                        item(57640, "Find &Again"), item(478, "&Replace..."), separator(),
                        item(480, "Check &Spelling..."), separator(), item(1173, "Pr&eferences...")});
}

MenuEntry viewMenu() {
  return menu("&View", {item(1189, "Zoom &In"), item(1190, "Zoom &Out"), separator(), item(1170, "&Actual Size"),
                        item(1171, "&Fit in Window"), item(1172, "Fit &Width"), separator(),
                        item(1188, "&Go To Page..."), item(1175, "Fi&rst Page"), item(1176, "Pre&vious Page"),
                        item(1177, "&Next Page"), item(1178, "&Last Page"), separator(), item(1179, "Go &Back"),
                        item(1180, "Go For&ward"), separator(), item(1194, "Show &Bookmarks"),
                        item(473, "Hide &Toolbar"), item(1104, "Show &Drawing Toolbar"),
                        item(474, "Hide &Status Bar"), item(989, "Show For&mat Bar")});
}

MenuEntry documentMenu() {
  return menu("&Document", {item(553, "&Insert Document..."), item(1129, "&New Page..."),
                            item(1112, "&Place PDF...."), separator(), item(554, "&Delete Pages..."),
                            item(556, "&Rotate Pages..."), item(557, "Resi&ze Pages..."),
                            item(1093, "Re-&order Pages..."), item(555, "&Extract Pages..."), separator(),
                            item(1145, "Re&move Crop..."), separator(), item(462, "Insert &Image..."),
                            item(523, "Re&place Image..."), item(470, "Create &Bookmarks")});
}

}  // namespace

// The order fixes the command numbers: textMenu counts up from 499, so "4" gets 499, "12" gets
// 505, "72" gets 515 and "&Other..." 516. A size put in the middle shifts the number of every
// entry after it.
std::vector<std::string> sizeMenuLabels() {
  return {"4", "6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "36", "48", "60", "72",
          "&Other..."};
}

namespace {

MenuEntry textMenu() {
  std::vector<MenuEntry> sizes;
  int command = 499;
  for (const std::string& size : sizeMenuLabels()) sizes.push_back(item(command++, size.c_str()));
  // The font submenu has no items here. It still survives trimming because it has a label, and
  // isMenuSeparator needs an empty label as well as command 0.
  return menu("&Text", {menu("&Font", {}), menu("&Size", std::move(sizes)),
                        menu("&Align", {item(991, "&Left"), item(993, "&Centre"), item(994, "&Right"),
                                        item(995, "&Justify")}),
                        item(1000, "S&uperscript"), item(1001, "Su&bscript"), separator(),
                        item(548, "&Underline Options..."), item(549, "&Strikethrough Options..."), separator(),
                        item(527, "Fi&x Line Width"), item(528, "Unfix Line &Width"), separator(),
                        item(534, "Le&tter Spacing..."), item(487, "&Line Spacing..."),
                        item(535, "&Paragraph Spacing...")});
}

MenuEntry objectMenu() {
  return menu("&Object", {item(1199, "Object &Attributes..."), separator(), item(520, "&Fill/Text Colour"),
                          item(521, "&No Fill"), item(522, "&Line Colour"), item(1218, "No L&ine"), separator(),
                          item(450, "&Hide Selection"), item(451, "Sho&w All"), separator(),
                          item(452, "&Group Selection"), item(453, "Ungroup S&election"),
                          item(458, "Bring To &Front"), item(459, "Send To Bac&k"), separator(),
                          item(202, "&Lock Selection"), item(204, "&Unlock All"),
                          item(kCmdUnlockObjects, "Unlock &Objects"), separator(),
                          item(460, "&Convert To Clip"), item(461, "Convert &From Clip"),
                          item(495, "&Add to Clip"), item(1102, "&Remove From Clip"), separator(),
                          menu("Ali&gn", {item(1220, "&Top"), item(1221, "&Middle"), item(1222, "&Bottom"),
                                          item(1223, "&Left"), item(1224, "&Centre"), item(1225, "&Right")}),
                          separator(), item(1135, "Save Selection as P&DF...")});
}

MenuEntry toolsMenu() {
  return menu("Too&ls", {item(1070, "&Hand Tool"), item(1071, "&Zoom Tool"), item(1072, "&Crop Tool"),
                         item(1073, "&Sticky Note Tool"), item(1074, "&Article Tool"), item(1075, "Table &Box Tool"),
                         item(1076, "&Link Tool"), item(1077, "&Image Box Tool"), item(1079, "Selection &Tool"),
                         item(1080, "&Rotate Tool"), item(1081, "Te&xt Tool"), item(1082, "Co&nnect Text Blocks"),
                         separator(), item(1228, "&Pencil"), item(1229, "R&ectangle"), item(1230, "Li&nes"),
                         item(1231, "Ci&rcles"), item(1232, "P&en"), separator(),
                         item(1233, "&Split Text Blocks"), item(1234, "&Join Text Blocks")});
}

MenuEntry helpMenu() {
  // A single & marks the access key, so the doubled && is what shows one ampersand in the item's
  // text.
  return menu("&Help", {item(1192, "&Quick Start Guide"), item(1191, "&User Manual"), separator(),
                        item(538, "Frequently &Asked Questions..."), item(529, "&Suggestions && Feedback..."),
                        separator(), item(57664, "&About Folvo...")});
}

// Removes the items of `commands` from `items` and every submenu in it.
void removeCommands(std::vector<MenuEntry>& items, std::initializer_list<int> commands) {
  // Separators and submenus share command 0, so the test for 0 keeps them even if the list should
  // hold a 0.
  std::erase_if(items, [&](const MenuEntry& entry) {
    return entry.command != 0 && std::find(commands.begin(), commands.end(), entry.command) != commands.end();
  });
  // The recursion runs after the erase, so it enters only entries that stay. A submenu emptied by
  // it is kept, as nothing here looks at the item count.
  for (MenuEntry& entry : items) removeCommands(entry.items, commands);
}

// Drops a separator that would come first or follow another one, keeping the first of a run. The
// comparison uses kept because entries already passed may have been moved out of items. It handles
// one level: an entry's own submenu moves along unchanged.
void removeStraySeparators(std::vector<MenuEntry>& items) {
  std::vector<MenuEntry> kept;
  for (MenuEntry& entry : items) {
    if (isMenuSeparator(entry) && (kept.empty() || isMenuSeparator(kept.back()))) continue;
    kept.push_back(std::move(entry));
  }
  items = std::move(kept);
}

}  // namespace

bool isMenuSeparator(const MenuEntry& entry) { return entry.command == 0 && entry.label.empty(); }

std::vector<MenuEntry> frameMenuSource() {
  return {fileMenu(), editMenu(), viewMenu(), documentMenu(), textMenu(), objectMenu(), toolsMenu(), helpMenu()};
}

// The separators are cleaned last, since removing items is what brings them together. The remap
// commands go only from the Edit menu, found by its exact label with the ampersand, so a new label
// in editMenu must be matched here. The other two commands go wherever they appear.
void trimFrameMenus(std::vector<MenuEntry>& menus) {
  for (MenuEntry& top : menus) {
    if (top.label == "&Edit") removeCommands(top.items, {kCmdRemapCharacters, kCmdRemapSelection});
  }
  removeCommands(menus, {kCmdUnlockObjects, kCmdCharacterMap});
  for (MenuEntry& top : menus) removeStraySeparators(top.items);
}

std::vector<MenuEntry> frameMenus() {
  std::vector<MenuEntry> menus = frameMenuSource();
  trimFrameMenus(menus);
  return menus;
}

std::string menuItemText(const MenuEntry& entry) {
  // Submenus and separators have no command, so no shortcut is looked up for them. The tab splits
  // label from shortcut, which a Windows menu shows in a column of its own.
  const std::string shortcut = entry.command ? menuShortcut(entry.command) : std::string();
  return shortcut.empty() ? entry.label : entry.label + "\t" + shortcut;
}
