#include "web/page_steps.h"

#include <algorithm>
#include <vector>

#include "common/output.h"
#include "common/subr.h"
#include "generators/baserota.h"
#include "generators/fullrota.h"
#include "generators/tworota.h"

namespace {

// The text of a generator, or its message.
template <typename Write>
page_answer generate(Write write)
{
    page_answer answer;
    auto out = std::make_unique<output>();
    open_kept_output(*out);
    try {
        write(*out);
        flush_output(*out);
        answer.ok = true;
        answer.text = std::move(out->kept);
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
        answer.box = "schedule";
    }
    return answer;
}

void read_schedule_box(schedule& s, input& in)
{
    read_schedule(in, s);
    if (peek_byte(in) != end_of_input)
        error("the schedule box holds more than the schedule: the roster goes in its own box");
}

int line_at(std::string_view text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

void paste_box(page_input& in, std::string_view roster_text)
{
    in.pasted = paste_roster(roster_text, in.sched.npairs);
    if (in.pasted.comma_line != 0)
        error("a cell holds a comma, which a roster line cannot carry");
}

// The box line of a failure at byte pos of the roster text: a missing line is the
// one after the last; any other is the line that the reader was in.
int failed_line(const pasted_roster& pasted, std::size_t pos, const std::string& message)
{
    const bool missing = message.size() >= 12 && message.ends_with("bad format: ");
    if (missing)
        return box_line(pasted, pasted.text.size());
    return box_line(pasted, pos == 0 ? 0 : pos - 1);
}

std::string input_note(const page_input& in)
{
    std::string note = std::to_string(in.sched.npairs) + " pairs read";
    if (in.pasted.tab_separated)
        note += " from tab-separated columns";
    if (in.pasted.header_skipped)
        note += "; the first line was taken as a header row and skipped";
    return note;
}

}  // namespace

page_answer round_robin_step(std::string_view pairs_text)
{
    return generate([&](output& out) {
        const int pairs = decimal_value(pairs_text);
        if (pairs % 2 != 0)
            error("pairs should be even");
        write_round_robin(out, pairs, round_robin_base(pairs));
    });
}

page_answer two_groups_step(std::string_view size_text)
{
    return generate([&](output& out) {
        write_two_groups(out, bound_check(decimal_value(size_text), "group size", 4, 100));
    });
}

page_answer expand_base_step(std::string_view base_text)
{
    return generate([&](output& out) {
        input in = input_from_text(base_text);
        base_round b;
        read_base_round(in, b);
        write_expansion(out, b);
    });
}

page_answer read_input_step(page_input& in, std::string_view schedule_text,
                            std::string_view roster_text)
{
    page_answer answer;
    answer.box = "schedule";
    input reader = input_from_text(schedule_text);
    try {
        read_schedule_box(in.sched, reader);
        answer.box = "roster";
        paste_box(in, roster_text);
        reader = input_from_text(in.pasted.text);
        read_roster(reader, in.sched.info.groupsize, *in.pairs);
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
        if (answer.box == "schedule")
            answer.line = line_at(schedule_text, reader.pos);
        else if (in.pasted.comma_line != 0)
            answer.line = in.pasted.comma_line;
        else
            answer.line = failed_line(in.pasted, reader.pos, failure.message);
        return answer;
    }
    answer.ok = true;
    answer.text = input_note(in);
    return answer;
}

namespace {

struct country_line {
    const country* home = nullptr;
    std::vector<int> numbers;  // the pair numbers of its pairs
    int latest = 0;
    int a = 0, b = 0;  // two of them that meet in the latest round
};

void find_latest(const schedule& s, country_line& c)
{
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
        for (std::size_t j = i + 1; j < c.numbers.size(); ++j) {
            const int round = play_in_round(s, c.numbers[i], c.numbers[j]);
            if (round > c.latest) {
                c.latest = round;
                c.a = c.numbers[i];
                c.b = c.numbers[j];
            }
        }
}

std::vector<country_line> country_lines(const schedule& s, const roster& r)
{
    std::vector<country_line> lines(static_cast<std::size_t>(r.ncountries));
    int number = 0;
    for (const pair& p : r.pairs) {
        ++number;
        const auto c = static_cast<std::size_t>(p.country - r.countries);
        lines[c].home = p.country;
        lines[c].numbers.push_back(number);
    }
    for (country_line& c : lines)
        find_latest(s, c);
    std::stable_sort(lines.begin(), lines.end(), [](const country_line& x, const country_line& y) {
        return x.latest > y.latest;
    });
    return lines;
}

}  // namespace

page_answer explain_step(std::string_view schedule_text, std::string_view numbered_text)
{
    page_answer answer;
    try {
        page_input in;
        input reader = input_from_text(schedule_text);
        read_schedule_box(in.sched, reader);
        reader = input_from_text(numbered_text);
        read_roster(reader, {in.sched.npairs}, *in.pairs);
        for (const country_line& c : country_lines(in.sched, *in.pairs)) {
            if (c.numbers.size() < 2)
                continue;
            answer.text += c.home->name + '\t' + std::to_string(c.numbers.size()) + '\t' +
                           std::to_string(c.latest) + '\t' +
                           (c.latest == 0 ? std::string("-")
                                          : std::to_string(c.a) + "-" + std::to_string(c.b)) +
                           '\n';
        }
        answer.ok = true;
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
    }
    return answer;
}
