#pragma once
// What an item's role (export entity) tells the analysis passes, asked of
// the export library's roles through the toolkit record: without those,
// or for the role 255 (none), every answer is no.
#include <cstdint>

int roleIsHeading(uint8_t role);
int roleIsByline(uint8_t role);
int roleIsMergeable(uint8_t role);
int roleIsCaption(uint8_t role);
