// The functions that the page's script calls in the WebAssembly build. Each
// takes the session record that page_open made, leaves its answer there, and
// returns 1 for success; the script reads the texts back through the getters.
#include <new>

#include "common/fatal.h"
#include "web/search_adapter.h"

struct page_session {
    page_answer answer;
    std::unique_ptr<page_input> in;
    search_run run;
    std::string latest;
};

namespace {

int answered(page_session& session, page_answer answer)
{
    session.answer = std::move(answer);
    return session.answer.ok ? 1 : 0;
}

}  // namespace

extern "C" {

// The page keeps its session for as long as it is open; a worker's ends with it.
page_session* page_open() { return new page_session; }

int page_round_robin(page_session* session, const char* pairs)
{
    return answered(*session, round_robin_step(pairs));
}

int page_two_groups(page_session* session, const char* size)
{
    return answered(*session, two_groups_step(size));
}

int page_expand_base(page_session* session, const char* base)
{
    return answered(*session, expand_base_step(base));
}

int page_read(page_session* session, const char* schedule_text, const char* roster_text)
{
    session->in = std::make_unique<page_input>();
    return answered(*session, read_input_step(*session->in, schedule_text, roster_text));
}

// The check of the two boxes as page_read reads them, keeping nothing.
int page_check(page_session* session, const char* schedule_text, const char* roster_text)
{
    return answered(*session, check_input_step(schedule_text, roster_text));
}

int page_sheets(page_session* session, const char* schedule_text, const char* numbered)
{
    return answered(*session, sheets_step(schedule_text, numbered));
}

// After page_read: the search, its report lines on standard error.
int page_number(page_session* session, int seconds)
{
    page_answer answer;
    try {
        session->run.in = session->in.get();
        answer.text = run_search(session->run, seconds);
        answer.ok = true;
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
    } catch (const std::bad_alloc&) {
        answer.error = "out of memory";
    }
    return answered(*session, std::move(answer));
}

// The numbered roster of the last Score line that the search wrote.
const char* page_latest(page_session* session)
{
    session->latest = latest_numbering(session->run);
    return session->latest.c_str();
}

int page_explain(page_session* session, const char* schedule_text, const char* numbered)
{
    return answered(*session, explain_step(schedule_text, numbered));
}

const char* page_text(const page_session* session) { return session->answer.text.c_str(); }
const char* page_error(const page_session* session) { return session->answer.error.c_str(); }
const char* page_error_box(const page_session* session) { return session->answer.box.c_str(); }
int page_error_line(const page_session* session) { return session->answer.line; }

}  // extern "C"
