#pragma once
// Stand-ins for the services that the export, analysis and document libraries
// join to the toolkit record, so its own work can be checked before those
// libraries are built: a macro expander that knows "[REPEAT n c]" and
// "[FAIL]", roles and templates by name, lookup lists that remember their
// file, display items with marks and pages, and annotation items by kind.
// Every record they make is counted, so a test sees what was left behind.
#include <string>
#include <vector>

#include "support/fake_items.h"

namespace folvo::test {

struct FakeLayers {
  int liveRecords = 0;             // expanders, roles, templates, lists, dictionaries, annotation items
  int registerCalls = 0;
  int expandCalls = 0;
  int failResetAt = -1;            // the role whose reset fails
  int failWriteAt = -1;            // the page whose item fails to be written
  int schemeCounter = 0;           // of the template "Story"
  std::vector<int> writtenPages;   // the pages of the items written, in order
  std::vector<std::string> loadedLists;
};

// The counters of the stand-ins, reset by joinFakeLayers.
FakeLayers& fakeLayers();

// Joins the stand-ins as the services of all three libraries.
void joinFakeLayers();

// Takes every service out again.
void leaveFakeLayers();

}  // namespace folvo::test
