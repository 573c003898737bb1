#include "web/page_steps.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/fatal.h"
#include "common/output.h"
#include "common/subr.h"
#include "generators/baserota.h"
#include "generators/fullrota.h"
#include "generators/tworota.h"
#include "pairopt/kept_numbering.h"
#include "pairseat/roster_tags.h"
#include "pairsheet/render.h"
#include "pairsheet/sheet.h"
#include "pairsheet/text_sheets.h"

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

// The reader takes the text over instead of copying it: the schedule of a large
// field is the largest thing that the page's engine holds.
input text_input(std::string text)
{
    input in;
    in.bytes = std::move(text);
    return in;
}

void check_box_end(input& in)
{
    if (peek_byte(in) != end_of_input)
        error("the schedule box holds more than the schedule: the roster goes in its own box");
}

void read_schedule_box(schedule& s, input& in)
{
    read_schedule(in, s);
    check_box_end(in);
}

// The schedule read and checked, its meetings let go: the header and n alone.
void check_schedule_box(schedule& s, input& in)
{
    schedule_meetings m = read_schedule_each(in, [](int, int, int) {});
    check_box_end(in);
    s.info = std::move(m.info);
    s.npairs = m.npairs;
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
    if (in.pasted.bad_line != 0)
        error(in.pasted.problem);
}

// A roster of more lines or fewer than the schedule's pairs: the command line
// leaves the lines after the last pair unread, the page refuses them.
[[noreturn]] void wrong_count(const page_input& in)
{
    error("the roster has " + std::to_string(in.pasted.box_lines.size()) +
          " lines but the schedule has " + std::to_string(in.sched.npairs) +
          " pairs: one line per pair");
}

// The reader's message for a line that the text does not have.
bool missing_line(const page_input& in, const std::string& message)
{
    return in.pasted.box_lines.size() < static_cast<std::size_t>(std::max(in.sched.npairs, 0)) &&
           message.ends_with("bad format: ");
}

// What was read, and after it pairopt's warnings, a line each.
std::string input_note(const page_input& in, const std::vector<std::string>& warnings)
{
    std::string note = std::to_string(in.sched.npairs) + " pairs read";
    if (in.pasted.tab_separated)
        note += " from tab-separated columns";
    if (in.pasted.header_skipped)
        note += "; the first line was taken as a header row and skipped";
    for (std::size_t k = 0; k < in.pasted.tag_columns.size(); ++k)
        note += (k == 0 ? "; tags from the columns " : ", ") + in.pasted.tag_columns[k];
    for (const std::string& warning : warnings)
        note += "\nWarning: " + warning;
    return note;
}

// The moves allowed, as --moves takes them: digits alone, 0 up to the most pairs
// that a roster holds.
int moves_allowed(std::string_view text)
{
    constexpr int most = max_countries * max_country_pairs;
    const bool digits = !text.empty() && text.size() <= 4 &&
                        text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits || decimal_value(text) > most)
        error("the moves allowed are a whole number of pairs, 0 to " + std::to_string(most) +
              ", not \"" + std::string(text) + "\"");
    return decimal_value(text);
}

// The numbers that the pairs keep from the file, matched to the roster read. The
// lines of the page's CSV are its rows placed by pair number: the messages about
// them name the pair, not the line.
kept_numbers read_kept_box(const page_input& in, const page_keep& keep)
{
    if (keep.name.empty())
        return {};
    const int moves = moves_allowed(keep.moves);
    const csv_numbering csv = numbering_from_csv(keep.text, keep.name);
    try {
        input reader = input_from_text(csv.is_csv ? csv.text : keep.text);
        const kept_numbering kept = read_kept_numbering(reader, keep.name, in.pairs->totalpairs);
        return {match_kept_numbers(kept, in.sched, *in.pairs), moves};
    } catch (fatal_error& failure) {
        const std::string line = keep.name + " line ";
        if (csv.is_csv && failure.message.starts_with(line))
            failure.message.replace(0, line.size(), keep.name + " pair ");
        throw;
    }
}

// Refuses a schedule whose text would be more than the page holds before any of it
// is written: the browser keeps the text of a box in one string.
void check_schedule_size(std::int64_t rounds, std::int64_t tables, const std::string& movement,
                         const std::string& command)
{
    const std::int64_t meetings =
        std::max<std::int64_t>(rounds, 0) * std::max<std::int64_t>(tables, 0);
    if (meetings > page_schedule_meetings)
        error(movement + " has " + std::to_string(meetings) +
              " meetings, more than a page holds (at most " +
              std::to_string(page_schedule_meetings) + "): " + command + " makes its schedule");
}

}  // namespace

page_answer guarded_step(const std::function<page_answer()>& step)
{
    try {
        return step();
    } catch (...) {
        const failure_words words = current_failure();
        page_answer answer;
        answer.kind = words.kind;
        answer.error = std::string(words.message) + words.note;
        return answer;
    }
}

page_answer round_robin_step(std::string_view pairs_text)
{
    return generate([&](output& out) {
        const int pairs = round_robin_pairs(pairs_text);
        check_schedule_size(std::int64_t{pairs} - 1, pairs / 2,
                            "a round robin of " + std::to_string(pairs) + " pairs",
                            "fullrota " + std::to_string(pairs));
        write_round_robin(out, pairs, round_robin_base(pairs));
    });
}

page_answer two_groups_step(std::string_view size_text)
{
    return generate([&](output& out) { write_two_groups(out, two_group_size(size_text)); });
}

page_answer expand_base_step(std::string_view base_text)
{
    return generate([&](output& out) {
        input in = input_from_text(base_text);
        base_round b;
        read_base_round(in, b);
        check_schedule_size(b.rounds, b.meetings, "the expansion of this base round", "baserota");
        write_expansion(out, b);
    });
}

namespace {

// The pairs of the roster box, one line for each pair number and no more: a
// missing line is told by the counts rather than by the reader's empty line.
// count_line is set to the line at fault when the count is wrong: the line after
// the last, or the first line after the last pair.
void read_roster_box(page_input& in, input& reader, int& count_line)
{
    try {
        read_roster(reader, in.sched.info.groupsize, *in.pairs);
    } catch (const fatal_error& failure) {
        if (!missing_line(in, failure.message))
            throw;
        count_line = in.pasted.next_line;
        wrong_count(in);
    }
    if (peek_byte(reader) != end_of_input) {
        count_line = box_line(in.pasted, reader.pos);
        wrong_count(in);
    }
}

// The box line of the pair whose tags stopped the reading.
int tagged_line(const page_input& in, std::size_t pair_index)
{
    return pair_index < in.pasted.box_lines.size() ? in.pasted.box_lines[pair_index] : 0;
}

// Where the reading of the roster stopped, for the line of the box to mark; the
// messages of the numbering kept name their own line.
struct stop_place {
    int count_line = 0;                      // the line at fault for a wrong count of lines
    std::size_t tag_pair = std::size_t(-1);  // the pair being read when its tags stopped it
    bool tags_read = false;
};

int roster_line_at(const page_input& in, const input& reader, const stop_place& at)
{
    if (at.tags_read)
        return tagged_line(in, at.tag_pair);
    if (in.pasted.bad_line != 0)
        return in.pasted.bad_line;
    if (at.count_line != 0)
        return at.count_line;
    return box_line(in.pasted, reader.pos == 0 ? 0 : reader.pos - 1);
}

// A tag key that a level can be: not one the suite reads for itself, nor the
// name of the country's own level.
bool level_key(std::string_view key)
{
    return key != country_level &&
           std::find(known_tag_keys.begin(), known_tag_keys.end(), key) == known_tag_keys.end();
}

// The levels that the roster offers, for the page to choose from, a line each.
std::string offered_levels(const roster& r)
{
    std::vector<std::string_view> keys;
    for (const pair& q : r.pairs)
        for (const roster_tag& tag : split_tags(q.tail, {0, q.tagged_line}))
            if (level_key(tag.key) && std::find(keys.begin(), keys.end(), tag.key) == keys.end())
                keys.push_back(tag.key);
    std::string text(country_level);
    for (const std::string_view key : keys)
        text += '\n' + std::string(key);
    return text;
}

template <typename ReadSchedule>
page_answer read_boxes(page_input& in, std::string schedule_text, std::string_view roster_text,
                       const page_keep& keep, std::string_view levels_list, ReadSchedule read_sched)
{
    page_answer answer;
    answer.box = "schedule";
    input reader = text_input(std::move(schedule_text));
    stop_place at;
    std::vector<std::string> warnings;
    try {
        read_sched(in.sched, reader);
        answer.box = "roster";
        in.levels = chosen_levels(levels_list);
        paste_box(in, roster_text);
        reader = input_from_text(in.pasted.text);
        read_roster_box(in, reader, at.count_line);
        at.tags_read = true;
        const roster_fixes fixes =
            read_roster_fixes(*in.pairs, &at.tag_pair, level_tag_keys(in.levels));
        warnings = tag_warnings_of(*in.pairs, fixes, in.levels);
        answer.box = "keep";
        in.kept = read_kept_box(in, keep);
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
        if (answer.box == "schedule")
            answer.line = line_at(reader.bytes, reader.pos);
        else if (answer.box == "roster")
            answer.line = roster_line_at(in, reader, at);
        return answer;
    }
    answer.ok = true;
    answer.text = input_note(in, warnings);
    answer.levels = offered_levels(*in.pairs);
    return answer;
}

}  // namespace

std::vector<std::string> chosen_levels(std::string_view list)
{
    return list.empty() ? default_levels() : parse_levels(list, "pairopt");
}

page_answer read_input_step(page_input& in, std::string schedule_text, std::string_view roster_text,
                            const page_keep& keep, std::string_view levels_list)
{
    return read_boxes(in, std::move(schedule_text), roster_text, keep, levels_list,
                      read_schedule_box);
}

page_answer check_input_step(std::string schedule_text, std::string_view roster_text,
                             const page_keep& keep, std::string_view levels_list)
{
    page_input in;
    return read_boxes(in, std::move(schedule_text), roster_text, keep, levels_list,
                      check_schedule_box);
}

namespace {

struct country_line {
    const country* home = nullptr;
    int pairs = 0;
    int latest = 0;
    int a = 0, b = 0;  // two of them that meet in the latest round, a < b
};

// Two compatriots at one table: the later round counts, and within one round the
// couple with the lowest pair numbers, as a walk through the pairs in number
// order finds it.
void note_meeting(country_line& c, int round, int a, int b)
{
    if (a > b)
        std::swap(a, b);
    if (round > c.latest || (round == c.latest && std::pair(a, b) < std::pair(c.a, c.b))) {
        c.latest = round;
        c.a = a;
        c.b = b;
    }
}

// The country of a bye, which meets no compatriot.
constexpr std::size_t no_country = std::size_t(-1);

// One pass over the meetings of the schedule: no meeting table is built, so that
// a large field costs the page no more than its text.
std::vector<country_line> country_lines(input& reader, const roster& r)
{
    std::vector<country_line> lines(static_cast<std::size_t>(r.ncountries));
    std::vector<std::size_t> country_of(r.pairs.size() + 1);
    std::size_t number = 0;
    tag_warnings warnings;
    for (const pair& p : r.pairs) {
        const auto c = static_cast<std::size_t>(p.country - r.countries);
        const line_ref line{static_cast<int>(number + 1), p.tagged_line};
        if (!p.tail.empty() && read_pair_tags(p.tail, line, warnings).bye) {
            country_of[++number] = no_country;
            continue;
        }
        country_of[++number] = c;
        lines[c].home = p.country;
        ++lines[c].pairs;
    }
    read_schedule_each(reader, [&](int round, int a, int b) {
        const std::size_t c = country_of[static_cast<std::size_t>(a)];
        if (a != b && c != no_country && c == country_of[static_cast<std::size_t>(b)])
            note_meeting(lines[c], round, a, b);
    });
    std::stable_sort(lines.begin(), lines.end(), [](const country_line& x, const country_line& y) {
        return x.latest > y.latest;
    });
    return lines;
}

}  // namespace

page_answer explain_step(std::string schedule_text, std::string_view numbered_text)
{
    page_answer answer;
    try {
        page_input in;
        input reader = text_input(std::move(schedule_text));
        check_schedule_box(in.sched, reader);
        input numbered = input_from_text(numbered_text);
        read_roster(numbered, {in.sched.npairs}, *in.pairs);
        reader.pos = 0;  // the meetings again, now that the countries are known
        for (const country_line& c : country_lines(reader, *in.pairs)) {
            if (c.pairs < 2)
                continue;
            answer.text += c.home->name + '\t' + std::to_string(c.pairs) + '\t' +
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

namespace {

// The lowest couple of the meetings in the latest round, as "A-B", or "-".
std::string latest_couple(const sheet& s, const std::vector<std::pair<int, int>>& met)
{
    if (met.empty())
        return "-";
    std::pair<int, int> lowest{0, 0};
    for (const auto& [r, t] : met) {
        if (r != met.back().first)
            continue;
        const meeting m = meeting_at(s, r, t);
        const std::pair<int, int> couple = std::minmax(m.first, m.second);
        if (lowest.first == 0 || couple < lowest)
            lowest = couple;
    }
    return std::to_string(lowest.first) + "-" + std::to_string(lowest.second);
}

// One value's line of explain_levels_step.
std::string value_row(const sheet& s, const level_values& level, std::size_t v, std::size_t pairs,
                      const std::vector<std::pair<int, int>>& met)
{
    const int latest = met.empty() ? 0 : met.back().first;
    return level.name + '\t' + level.values[v] + '\t' + std::to_string(pairs) + '\t' +
           std::to_string(latest) + '\t' + latest_couple(s, met) + '\n';
}

// One level's lines of explain_levels_step, latest round first.
std::string level_rows(const sheet& s, const level_values& level)
{
    const auto numbers = numbers_by_value(s, level);
    const auto met = compatriot_meetings(s, level);
    std::vector<std::pair<int, std::string>> rows;  // the latest round and the line
    for (std::size_t v = 0; v < numbers.size(); ++v)
        if (numbers[v].size() >= 2)  // a value of one pair has no compatriots to meet
            rows.emplace_back(met[v].empty() ? 0 : met[v].back().first,
                              value_row(s, level, v, numbers[v].size(), met[v]));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::string text;
    for (const auto& row : rows)
        text += row.second;
    return text;
}

}  // namespace

page_answer explain_levels_step(std::string schedule_text, std::string_view numbered_text,
                                std::string_view levels_list)
{
    page_answer answer;
    try {
        const std::vector<std::string> levels = chosen_levels(levels_list);
        input reader = text_input(std::move(schedule_text));
        schedule_meetings sched = read_schedule_meetings(reader);
        check_box_end(reader);
        input numbered = input_from_text(numbered_text);
        numbered_roster pairs = read_numbered_roster(numbered, sched.npairs, levels);
        const sheet s = make_sheet(std::move(sched), std::move(pairs));
        answer.text = levels_text(levels, score_sheet(s)) + '\n';
        for (const level_values& level : s.roster.levels)
            answer.text += level_rows(s, level);
        answer.ok = true;
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
    }
    return answer;
}

namespace {

// Refuses a field too large for sheets in a page before any meeting is kept.
void check_sheet_size(input& reader)
{
    sch_info info;
    read_schedule_header(reader, info);
    const long long meetings =
        static_cast<long long>(std::max(info.rounds, 0)) * std::max(info.meetings, 0);
    if (meetings > page_sheet_meetings)
        error("the sheets of " + std::to_string(meetings) + " meetings are more than a page " +
              "holds (at most " + std::to_string(page_sheet_meetings) +
              "): pairsheet --html makes them");
}

}  // namespace

page_answer sheets_step(std::string schedule_text, std::string_view numbered_text)
{
    page_answer answer;
    try {
        input reader = text_input(std::move(schedule_text));
        check_sheet_size(reader);
        reader.pos = 0;
        schedule_meetings sched = read_schedule_meetings(reader);
        check_box_end(reader);
        reader = input_from_text(numbered_text);
        numbered_roster pairs = read_numbered_roster(reader, sched.npairs);
        sheet_options options;
        options.html = true;
        answer.text = render_sheets_text(make_sheet(std::move(sched), std::move(pairs)), options);
        answer.ok = true;
    } catch (const fatal_error& failure) {
        answer.error = failure.message;
    }
    return answer;
}
