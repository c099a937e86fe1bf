#pragma once
// The date target (TODAY, TOMORROW, YESTERDAY), the expander's target 0.
#include "export/macro/srep.h"

// A new date target (outputMapFlag 1); null with error 4.
SrepTarget* dateTargetCreate();
