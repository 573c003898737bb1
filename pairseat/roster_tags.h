// The tags of a roster line: fields key=value after the country, which pairopt
// and pairsheet read and pairopt writes back, and pairseat drops with the rest of
// the line. A key that neither reads is kept as it stands and warned of once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The keys that the suite reads; every other key is kept unread.
inline constexpr std::array<std::string_view, 2> known_tag_keys{"number", "bye"};

struct roster_tag {
    std::string_view key;
    std::string_view value;
};

// A roster line as its messages name it: "Pair <position>" (the line's place
// within its group, or its pair number in a numbered roster) and the line as read.
struct line_ref {
    int position = 0;
    std::string_view text;
};

// Splits a tail, the bytes after the country from the comma that ends it, into
// its tags in line order. Empty fields, the empty columns a spreadsheet saves,
// are skipped. A field without '=', or with nothing before its first '=', stops
// with "Pair <position> bad tag "<field>" (a tag is key=value): <line>".
std::vector<roster_tag> split_tags(std::string_view tail, line_ref line);

// What the known tags of one line ask.
constexpr std::int64_t no_number = -1;
struct pair_tags {
    std::int64_t number = no_number;  // number=K: the pair number the pair must hold
    bool bye = false;                 // bye=yes: the empty place of an odd field
};

// The unknown keys met so far, each warned of once, with the first line that
// carries it.
struct tag_warnings {
    std::vector<std::string> keys;
    std::vector<std::string> lines;  // "unknown tag "club", kept as it stands: <line>"
};

// Reads a line's tail: number a whole number in digits alone, bye yes or no, a
// known key at most once; an unknown key goes to warnings when it is new. Stops,
// naming the line, on a tag split_tags refuses or a known one it cannot read.
pair_tags read_pair_tags(std::string_view tail, line_ref line, tag_warnings& warnings);
