// The sheets as one printable HTML document that needs no other file and no
// script: the players by name, the round lists, the table cards and the pair
// cards, each part starting on a new page with its heading kept with its first
// block, every block kept whole on one page and sized to be cut apart.
#pragma once

#include <string_view>

#include "common/output.h"
#include "sheet.h"

struct html_parts {
    bool names = true;
    bool rounds = true;
    bool tables = true;
    bool pairs = true;
};

// The rows that one block of the print may hold: a card of up to this many
// rounds fits one page of A4 or Letter, two abreast; a longer card goes on in a
// second block beside it, and so on, its heading repeated.
constexpr int block_rows = 60;

// title, when not empty, stands in the document's title and at the head of
// every printed page.
void write_html(output& out, const sheet& s, html_parts parts, std::string_view title);

// The text with &, <, >, " and ' written as character references, so that a
// name from the roster can never become markup.
void put_escaped(output& out, std::string_view text);

// The text as the body of a CSS string: every character but letters, digits and
// blanks below 128 as an escape, so that it can neither end the string nor the
// style sheet.
void put_css_string(output& out, std::string_view text);
