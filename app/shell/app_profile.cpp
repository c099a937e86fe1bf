/*
 * Keeps the pointer to the current profile, which is never null.
 */
#include "shell/app_profile.h"

namespace {

MemoryProfile gMemoryProfile;
AppProfile* gProfile = &gMemoryProfile;

}  // namespace

// Null returns to the same memory profile, with whatever it already holds.
void setAppProfile(AppProfile* profile) { gProfile = profile ? profile : &gMemoryProfile; }

AppProfile& appProfile() { return *gProfile; }
