// The sheets as one printable HTML document that needs no other file and no
// script: the round lists, the table cards and the pair cards, each part starting
// on a new page, every card kept whole on one page and sized to be cut apart.
#pragma once

#include <string_view>

#include "common/output.h"
#include "sheet.h"

struct html_parts {
    bool rounds = true;
    bool tables = true;
    bool pairs = true;
};

void write_html(output& out, const sheet& s, html_parts parts);

// The text with &, <, >, " and ' written as character references, so that a
// name from the roster can never become markup.
void put_escaped(output& out, std::string_view text);
