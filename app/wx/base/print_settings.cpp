#include "wx/base/print_settings.h"

// Built on the first call; callers share the one object by reference.
wxPrintData& printSettings() {
  static wxPrintData settings;
  return settings;
}
