#pragma once
// Writing what a feed yields to a file, as a decoder that works on files
// takes its input (the page data and globals of a JBIG2 image, say).
#include <cstddef>

#include "core/filters/feed.h"

// The most bytes dumpDataFeed takes from a feed: some feeds never end (the
// blank feed gives white without end), and nothing a decoder is given is
// larger than an encoded image may be.
constexpr long kMaxDumpedFeedBytes = 1L << 28;

// Writes `prefix` (when not null), everything `feed` yields from where it
// stands, then `suffix` (when not null) into a new file at `path`, through
// a 65,536-byte buffer (tag "dumpDataFeed"). 0; trvFopen's error 5 when the
// file cannot be opened; error 22 "'%s', '%s'" (the path, the system's text)
// when a write fails; error 28 "Feed longer than %ld bytes" when the feed
// goes on past kMaxDumpedFeedBytes; 4 without memory. On failure the file is
// removed.
int dumpDataFeed(const void* prefix, std::size_t prefixLength, FPFeed* feed, const void* suffix,
                 std::size_t suffixLength, const char* path);
