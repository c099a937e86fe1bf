#pragma once
// Replacing what the find engine found: one match at a time or every
// match, each replacement one undo group "Replace Text" with its story
// re-flowed, the case of the match kept when asked and the rest of a
// ligature glyph written around the replacement.
#include "edit/format/replace_info.h"
#include "edit/layout/text_select.h"

struct TRVFind;

// When the last match left characters of its glyph outside it and the
// record has a text, the record's text becomes prefix + text + suffix for
// the time of one replacement, and `*saved` the text as it was (put it
// back and free the combined one after); otherwise `*saved` is null.
// 0 or error 4.
int trvReplaceAlterText(TRVFind* find, FPReplaceInfo* info, char16_t** saved);
// Puts the record's replacement in place of the match (which then covers
// the new characters) in one undo group, re-flowing the story (re-flow
// mode 2; Replace All may leave it owed) or the changed lines (mode 1);
// the search goes on after it.
// 0; error 15 "Font '%s' not available"; the text provider's answer; the
// missing-characters handler's answer (error 31 without a handler) when the
// font cannot show the text; or the error of the replacement.
int trvReplaceMatch(TRVFind* find, FPReplaceInfo* info, TLSelect* match);
// The re-flow Replace All owes the story of its last replacements (see
// TRVFind::owedStory), and the question of text its clipping path now
// hides; nothing when none is owed. 0 or the error.
int trvReplaceReflowOwed(TRVFind* find, FPReplaceInfo* info);
// Replaces every match trvFindNext gives, keeping the case of each when the
// search ignores case; a story re-flows once its matches are replaced (at
// a replacement when it must, see trvReplaceReflowOwed). 0, error 31 when the search was cancelled, the first
// error (the replacements before it stay, each undoable), or error 28
// naming the page when a story the replacements changed no longer fits its
// frame: its text past the frame is hidden, and the matches there were not
// replaced (the count of those replaced is in its message).
int trvReplaceAll(TRVFind* find, FPReplaceInfo* info);
// The record's text in the case pattern of the match: a capital and a
// small letter give its first word in title case, two capitals upper case,
// a small letter lower case; otherwise, for a text that mixes capitals and
// small letters (it has a case of its own), and without a text, the
// record's own text is given. A new heap text (the caller frees it) or info->text;
// null with error 4.
char16_t* adaptCase(TLSelect* match, const FPReplaceInfo* info);
