// The sheets that the options choose, written from a schedule and its numbered
// roster; the program and a page in a browser call the same functions.
#pragma once

#include <string>

#include "common/output.h"
#include "options.h"
#include "sheet.h"

// The text, CSV or HTML sheets of the options; --check is write_check's.
void render_sheets(output& out, const sheet& s, const sheet_options& o);

// The same, as a text.
std::string render_sheets_text(const sheet& s, const sheet_options& o);
