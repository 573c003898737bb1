// The functions that the page's script calls in the WebAssembly build. Each
// takes the session record that page_open made, leaves its answer there, and
// returns 1 for success; the script reads the texts back through the getters.
// The texts go in through the session's boxes: the script writes each straight
// into the string that the step then takes over, so that a large schedule is
// held once, not copied.
#include <array>
#include <functional>

#include "common/fatal.h"
#include "web/search_adapter.h"

struct page_session {
    std::array<std::string, 6> boxes;  // the texts of the next call
    page_answer answer;
    std::unique_ptr<page_input> in;
    search_run run;
    std::string latest;
};

namespace {

int answered(page_session& session, const std::function<page_answer()>& step)
{
    session.answer = guarded_step(step);
    return session.answer.ok ? 1 : 0;
}

// The text of box k, taken out of the session.
std::string box(page_session& session, int k)
{
    std::string& held = session.boxes[static_cast<std::size_t>(k)];
    std::string text = std::move(held);
    held.clear();  // a box that the next call does not fill is empty
    return text;
}

// The numbering kept, from boxes 2 to 4: its file's name (empty for none), its
// text and the moves allowed.
page_keep keep_boxes(page_session& session)
{
    return {box(session, 2), box(session, 3), box(session, 4)};
}

}  // namespace

extern "C" {

// The page keeps its session for as long as it is open; a worker's ends with it.
page_session* page_open() { return new page_session; }

// Room for a text of size bytes in box k, and one more for the script's NUL;
// null when memory has run out.
char* page_box(page_session* session, int k, int size)
{
    std::string& text = session->boxes[static_cast<std::size_t>(k)];
    try {
        text.resize(static_cast<std::size_t>(size));
    } catch (...) {
        text = std::string();
        return nullptr;
    }
    return text.data();
}

int page_round_robin(page_session* session)
{
    return answered(*session, [&] { return round_robin_step(box(*session, 0)); });
}

int page_two_groups(page_session* session)
{
    return answered(*session, [&] { return two_groups_step(box(*session, 0)); });
}

int page_expand_base(page_session* session)
{
    return answered(*session, [&] { return expand_base_step(box(*session, 0)); });
}

// The schedule in box 0, the roster in box 1, the numbering kept in boxes 2
// to 4 and the levels chosen in box 5, read for the search.
int page_read(page_session* session)
{
    return answered(*session, [&] {
        session->in = std::make_unique<page_input>();
        return read_input_step(*session->in, box(*session, 0), box(*session, 1),
                               keep_boxes(*session), box(*session, 5));
    });
}

// The check of the boxes as page_read reads them, keeping nothing.
int page_check(page_session* session)
{
    return answered(*session, [&] {
        return check_input_step(box(*session, 0), box(*session, 1), keep_boxes(*session),
                                box(*session, 5));
    });
}

// The schedule in box 0, the numbered roster in box 1, as for page_explain.
int page_sheets(page_session* session)
{
    return answered(*session, [&] { return sheets_step(box(*session, 0), box(*session, 1)); });
}

// After page_read: the search, its report lines on standard error.
int page_number(page_session* session, int seconds)
{
    return answered(*session, [&] {
        page_answer answer;
        session->run.in = session->in.get();
        answer.text = run_search(session->run, seconds);
        answer.ok = true;
        return answer;
    });
}

// The numbered roster of the last Score line that the search wrote; empty when
// memory has run out, the search's own answer then saying so.
const char* page_latest(page_session* session)
{
    try {
        session->latest = latest_numbering(session->run);
    } catch (...) {
        session->latest = std::string();
    }
    return session->latest.c_str();
}

int page_explain(page_session* session)
{
    return answered(*session, [&] { return explain_step(box(*session, 0), box(*session, 1)); });
}

// The schedule in box 0, the numbered roster in box 1, the levels chosen in box 2.
int page_explain_levels(page_session* session)
{
    return answered(*session, [&] {
        return explain_levels_step(box(*session, 0), box(*session, 1), box(*session, 2));
    });
}

const char* page_text(const page_session* session) { return session->answer.text.c_str(); }
const char* page_levels(const page_session* session) { return session->answer.levels.c_str(); }
const char* page_error(const page_session* session) { return session->answer.error.c_str(); }
const char* page_error_kind(const page_session* session) { return session->answer.kind.c_str(); }
const char* page_error_box(const page_session* session) { return session->answer.box.c_str(); }
int page_error_line(const page_session* session) { return session->answer.line; }

}  // extern "C"
