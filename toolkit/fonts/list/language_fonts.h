#pragma once
// The installed TrueType font fontconfig names for a language: what draws
// the Chinese, Japanese and Korean fonts a document leaves out.

// The file of the first (by path) installed TrueType-format font whose
// languages include `language` (fontconfig's names: "ja", "zh-cn", "zh-tw",
// "ko"); null when there is none or fontconfig fails. Asked once per
// language for the process; the text stays valid while it runs.
const char* fpInstalledFontForLanguage(const char* language);
