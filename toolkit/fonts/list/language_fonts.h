#pragma once
// The installed TrueType font fontconfig names for a language: what draws
// the Chinese, Japanese and Korean fonts a document leaves out.

// The file of the installed TrueType-format font that fontconfig prefers
// for `language` (its names: "ja", "zh-cn", "zh-tw", "ko") among those whose
// languages include it; null when there is none or fontconfig fails.
// Asked once per language for the process; the text stays valid while it
// runs.
const char* fpInstalledFontForLanguage(const char* language);
