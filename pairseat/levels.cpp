/*
 * Turns a --separate list into level names, groups roster lines by their value at a level, and
 * scores a numbering from the rounds in which pairs of equal value meet. parse_levels fixes the
 * priority order, and values_at gives each line a small index into the level's values.
 * latest_rounds looks those indices up by pair number, so the lines must stand in pair-number
 * order before score_levels runs. Scores keep the order of the levels, which levels_beat and
 * levels_text rely on to match them by position.
 */
#include "pairseat/levels.h"

#include <algorithm>
#include <unordered_map>

#include "common/cli.h"
#include "pairseat/roster_tags.h"

namespace {

void check_level(std::string_view name, std::string_view list, std::string_view program)
{
    const std::string shown = "--separate " + std::string(list);
    if (name.empty())
        usage_error(program, shown + ": a level without a name");
    if (name.find('=') != std::string_view::npos)
        usage_error(program,
                    shown + ": level " + std::string(name) + " holds '=', which no tag key does");
    if (std::find(known_tag_keys.begin(), known_tag_keys.end(), name) != known_tag_keys.end())
        usage_error(program, shown + ": " + std::string(name) +
                                 " is a tag the suite reads for itself, not a level");
}

// The value of the tag `key` in a tail that has been read; empty when the line
// has none.
std::string_view tag_value(std::string_view tail, std::string_view key)
{
    for (const roster_tag& tag : split_tags(tail, {0, tail}))
        if (tag.key == key)
            return tag.value;
    return {};
}

}  // namespace

std::vector<std::string> parse_levels(std::string_view list, std::string_view program)
{
    if (list.empty())
        usage_error(program, levels_wanted);
    std::vector<std::string> levels;
    for (std::size_t pos = 0;;) {
        // Without a further comma, find gives npos and the minimum makes it the end of the list.
        // For "country,club" the cuts fall at 7 and 12. A trailing comma leaves pos at the end, so
        // the last name is empty and check_level refuses it.
        const std::size_t comma = std::min(list.find(',', pos), list.size());
        const std::string_view name = list.substr(pos, comma - pos);
        check_level(name, list, program);
        if (std::find(levels.begin(), levels.end(), name) != levels.end())
            usage_error(program, "--separate " + std::string(list) + ": level " +
                                     std::string(name) + " named twice");
        levels.emplace_back(name);
        if (comma == list.size())
            return levels;
        pos = comma + 1;
    }
}

std::vector<std::string> level_tag_keys(const std::vector<std::string>& levels)
{
    std::vector<std::string> keys;
    for (const std::string& level : levels)
        if (level != country_level)
            keys.push_back(level);
    return keys;
}

level_values values_at(std::string_view level, const std::vector<level_line>& lines)
{
    level_values at;
    at.name = level;
    // The keys view the text of the lines, not the strings in at.values, which may move when that
    // vector grows.
    std::unordered_map<std::string_view, int> index;
    for (const level_line& line : lines) {
        const std::string_view value =
            level == country_level ? line.country : tag_value(line.tail, level);
        if (value.empty()) {
            at.of_line.push_back(alone_at_level);
            continue;
        }
        // The size before the append is the position a new value will take; a value seen before
        // keeps its first index.
        const auto [where, added] = index.try_emplace(value, static_cast<int>(at.values.size()));
        if (added)
            at.values.emplace_back(value);
        // A bye's value stays registered although its line is alone, so it can hold an entry whose
        // latest round remains 0.
        at.of_line.push_back(line.bye ? alone_at_level : where->second);
    }
    return at;
}

std::string unused_level_warning(const level_values& level, std::size_t lines)
{
    // A value carried by a bye alone also counts as carried, so it suppresses the warning.
    if (!level.values.empty() || lines == 0)
        return "";
    return "no roster line has a tag \"" + level.name + "\": every pair is alone at that level";
}

std::vector<std::int64_t> latest_rounds(const schedule_meetings& sched, const level_values& level)
{
    std::vector<std::int64_t> latest(level.values.size(), 0);
    const auto value_of = [&](std::int32_t number) {
        return level.of_line[static_cast<std::size_t>(number - 1)];
    };
    // At least 1, because the round is found by dividing by it.
    const auto tables = static_cast<std::size_t>(std::max(sched.info.meetings, 1));
    for (std::size_t k = 0; 2 * k + 1 < sched.numbers.size(); ++k) {
        const std::int32_t a = sched.numbers[2 * k];
        const std::int32_t b = sched.numbers[2 * k + 1];
        const int value = value_of(a);
        // Plain assignment keeps the latest round because k rises, so the rounds never fall. With
        // 3 tables, meeting k = 7 is in round 7 / 3 + 1 = 3.
        if (a != b && value != alone_at_level && value == value_of(b))
            latest[static_cast<std::size_t>(value)] = static_cast<std::int64_t>(k / tables) + 1;
    }
    return latest;
}

// Latest rounds 6, 5, 2 and 2 give 6/69, as 36 + 25 + 4 + 4 = 69; a value at 0 adds nothing.
score level_score(const std::vector<std::int64_t>& latest)
{
    score total;
    for (std::int64_t round : latest)
        total = with_country(total, round);
    return total;
}

level_scores score_levels(const schedule_meetings& sched, const std::vector<level_values>& levels)
{
    level_scores scores;
    for (const level_values& level : levels)
        scores.push_back(level_score(latest_rounds(sched, level)));
    return scores;
}

bool levels_beat(const level_scores& a, const level_scores& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i] == b[i]))
            return score_beats(a[i], b[i]);
    // Equal scores at every level do not beat each other, so a tie is false both ways round.
    return false;
}

std::string levels_text(const std::vector<std::string>& names, const level_scores& scores)
{
    std::string text;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // The first level goes unnamed whichever it is; names must reach as far as scores from the
        // second entry on.
        if (i > 0)
            text += ", " + names[i] + " ";
        text += score_text(scores[i]);
    }
    return text;
}
