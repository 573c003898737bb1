#include "render.h"

#include <memory>
#include <utility>

#include "html.h"
#include "text_sheets.h"

namespace {

// The text sheets follow one another in a fixed order, an empty line apart.
void render_text(output& out, const sheet& s, const sheet_options& o)
{
    // The title heads the text, as it heads every printed page.
    if (!o.title.empty()) {
        put_text(out, o.title);
        put_text(out, "\n\n");
    }
    bool first = true;
    auto part = [&](bool chosen, auto write) {
        if (!chosen)
            return;
        if (!first)
            put_char(out, '\n');
        first = false;
        write();
    };
    part(o.names, [&] { write_names(out, s); });
    part(o.rounds, [&] { write_round_lists(out, s); });
    part(o.tables, [&] { write_table_cards(out, s); });
    part(o.pairs, [&] { write_pair_cards(out, s, index_pairs(s)); });
    part(o.countries, [&] { write_countries(out, s); });
}

}  // namespace

void render_sheets(output& out, const sheet& s, const sheet_options& o)
{
    if (o.csv) {
        write_csv(out, s);
        return;
    }
    if (o.html) {
        // --html alone is all four parts; a choice of parts keeps to it.
        html_parts parts;
        if (o.names || o.rounds || o.tables || o.pairs)
            parts = {o.names, o.rounds, o.tables, o.pairs};
        write_html(out, s, parts, o.title);
        return;
    }
    render_text(out, s, o);
}

std::string render_sheets_text(const sheet& s, const sheet_options& o)
{
    auto out = std::make_unique<output>();  // its buffer is too large for a stack
    open_kept_output(*out);
    render_sheets(*out, s, o);
    flush_output(*out);
    return std::move(out->kept);
}
