#pragma once
// The scrambled form of preferences and word-list files: the text after an
// optional marker line "<:TARVEL ENCRYPTED:>", combined byte by byte with a
// fixed key stream. It only keeps casual eyes and editors off the text: it is
// no protection, and nothing secret may be stored through it. Applying the
// transform twice gives the text back, so the same routine scrambles.
// scripts/gen-wordlist.py writes Folvo.dat with the same key stream.
#include <cstddef>

// The marker that starts a scrambled text.
constexpr const char* kScrambleMarker = "<:TARVEL ENCRYPTED:>";

// When the `length` bytes at `text` begin with the marker, removes it and
// turns the rest back into plain text, in place; returns the new length (the
// old one for a text without the marker). Writes a zero byte after the text
// when it got shorter.
std::size_t trvDescrambleText(char* text, std::size_t length);

// Transforms the `length` bytes at `text` in place whether or not the marker
// is present (it is removed when it is); returns the new length.
std::size_t trvDescrambleWordList(char* text, std::size_t length);
