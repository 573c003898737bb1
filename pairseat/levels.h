// Separation levels: the fourth field, country, and any roster tag (club=Oslo
// BK, family=Hansen) by which pairs are kept apart, in order of priority. Pairs
// are compatriots at a level when their values there are equal; a pair without
// the tag, or with an empty value, is alone there, and a bye is alone at every
// level. The score of a numbering is one score per level, compared level after
// level. pairopt, pairsheet and the page share this; pairseat knows only
// countries and does not link it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/score.h"
#include "pairseat/schedule.h"

// The level of the fourth field; every other level is the tag of its name.
inline constexpr std::string_view country_level = "country";

// What --separate means when it is not given: today's countries alone.
inline std::vector<std::string> default_levels() { return {std::string(country_level)}; }

// The word of a --separate without its list.
inline constexpr std::string_view levels_wanted =
    "--separate wants a list of levels, such as country,club";

// Reads a --separate list: level names, comma-separated, in order of priority,
// taken as they stand as tag keys are. An empty list stops with levels_wanted;
// an empty name, a name given twice, a name that no tag can have as its key
// (one with '=') and a key the suite reads for itself (number, bye) stop with
// usage_error(program, ...) too.
std::vector<std::string> parse_levels(std::string_view list, std::string_view program);

// The tag keys among the levels, for the warning of unknown tags: every level
// but country.
std::vector<std::string> level_tag_keys(const std::vector<std::string>& levels);

// One roster line as its levels see it.
struct level_line {
    std::string_view country;
    std::string_view tail;  // the fields after the country, from the comma on
    bool bye = false;
};

constexpr int alone_at_level = -1;

// The values of one level: each value once, in the order of the first line that
// carries it (a bye's line too, so that countries keep their order of today),
// and each line's value, or alone_at_level.
struct level_values {
    std::string name;
    std::vector<std::string> values;
    std::vector<int> of_line;  // by line, in the order the lines were given
};

// The values at a level of lines whose tails have been read already (a tail
// that does not split never gets here). A key twice on a line: the first counts.
level_values values_at(std::string_view level, const std::vector<level_line>& lines);

// The warning for a level that no line of a roster that has lines carries:
// "no roster line has a tag "club": every pair is alone at that level"; empty
// when some line does.
std::string unused_level_warning(const level_values& level, std::size_t lines);

// The latest round of each value (0 when no two of its pairs meet), the lines
// being pair numbers 1..n in order: meeting k of the schedule is in round
// k / tables + 1. A pair that meets itself meets no compatriot.
std::vector<std::int64_t> latest_rounds(const schedule_meetings& sched, const level_values& level);

// One level's score: its latest round, then the sum of the squares of the
// values' latest rounds, as common/score.h holds it.
score level_score(const std::vector<std::int64_t>& latest);

// The score of a numbering, one entry per level in order of priority.
using level_scores = std::vector<score>;

level_scores score_levels(const schedule_meetings& sched, const std::vector<level_values>& levels);

// Whether a beats b: the first level that differs decides. Both have as many
// levels.
bool levels_beat(const level_scores& a, const level_scores& b);

// The score as the report lines and sheets write it: the first level as a
// score of one level is written, "6/69", then each further one as
// ", NAME R/S": "6/69, club 3/17".
std::string levels_text(const std::vector<std::string>& names, const level_scores& scores);
