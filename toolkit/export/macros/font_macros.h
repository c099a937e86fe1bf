#pragma once
// Registrars shared between the files of one family.
#include "export/macro/srep.h"

// HTTP_SAFE, the second of the HTML family's targets.
void registerHttpSafeMacro(Srep* srep);
