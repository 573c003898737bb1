// Checks of what pairseat wrote for a field: every pair of the roster once, on a
// number of its own group, and the score of that numbering worked out again from
// the schedule alone.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/numbering_fields.h"
#include "tests/schedule_texts.h"

inline std::string source_file(const std::string& path)
{
    std::ifstream file(std::string(SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The score "R/S" of the numbering that `written` shows, line k for pair number k,
// after checking that it is a complete numbering of the field's roster.
inline std::string written_score(field& f, const std::string& written)
{
    std::map<std::string, pair*> by_line;
    for (pair& p : f.pairs.pairs)
        by_line[p.name1 + "," + p.name2 + "," + std::to_string(p.id) + "," + p.country->name] = &p;
    std::vector<pair*> numbering(1, nullptr);
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        const auto found = by_line.find(line);
        EXPECT_NE(found, by_line.end()) << "not a roster line: " << line;
        if (found == by_line.end())
            return "";
        pair* const p = found->second;
        by_line.erase(found);  // a pair written twice is then no roster line
        numbering.push_back(p);
        const int number = static_cast<int>(numbering.size()) - 1;
        EXPECT_TRUE(p->first <= number && number <= p->last)
            << line << " on pair number " << number << ", outside its group";
    }
    EXPECT_TRUE(by_line.empty()) << by_line.size() << " pairs not written";
    if (!by_line.empty())
        return "";
    const score s = recomputed_score(f.sched, f.pairs, numbering);
    return std::to_string(s.round) + "/" + std::to_string(s.sum);
}

// The score that the final report line of pairseat names, or "" when there is none
// or it is not the last line; pairopt's is interrupted_score.
inline std::string final_score(const std::string& reports)
{
    static const std::regex last("(?:^|\n)Found best possibility at try [0-9]+\\([0-9]+\\), "
                                 "score ([0-9]+/[0-9]+)\n$");
    std::smatch m;
    return std::regex_search(reports, m, last) ? m[1].str() : "";
}

// The best score that pairopt's final line names after a signal, or "" when the
// last line is another. A bound above the best score shows as "".
inline std::string interrupted_score(const std::string& reports)
{
    static const std::regex last("(?:^|\n)Interrupted: best score (([0-9]+)/([0-9]+)), "
                                 "lower bound ([0-9]+)/([0-9]+)"
                                 "(?:; short of memory, it went slower: a longer time limit "
                                 "may prove more)?\n$");
    std::smatch m;
    if (!std::regex_search(reports, m, last))
        return "";
    const score best{std::stoll(m[2].str()), std::stoll(m[3].str())};
    const score bound{std::stoll(m[4].str()), std::stoll(m[5].str())};
    EXPECT_FALSE(score_beats(best, bound)) << reports;
    return score_beats(best, bound) ? "" : m[1].str();
}

// The round robin of 64 pairs, eight countries of eight on consecutive numbers,
// with long names: pairopt's search of it runs for minutes, after a first numbering
// within a second, and its numbering (7 kB) is more than a page.
inline std::string long_search_field()
{
    std::string text = round_robin_text(64);
    const std::string padding(48, 'x');
    for (int id = 1; id <= 64; ++id) {
        const std::string number = std::to_string(id);
        text.append("First").append(number).append(padding).append(",Second");
        text.append(number).append(padding).append(",").append(number).append(",C");
        text.append(std::to_string((id - 1) / 8)).append("\n");
    }
    return text;
}

// The round robin of 50 pairs, each of a country of its own, with long names: both
// programs find the score 0/0 at once and end, and the numbering (10 kB) is more
// than a socket's least buffer.
inline std::string solo_countries_field()
{
    std::string text = round_robin_text(50);
    const std::string padding(85, 'x');
    for (int id = 1; id <= 50; ++id) {
        const std::string number = std::to_string(id);
        text.append("First").append(number).append(padding).append(",Second");
        text.append(number).append(padding).append(",").append(number).append(",C");
        text.append(number).append("\n");
    }
    return text;
}
