#include "pairopt/roster_problem.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/fatal.h"
#include "common/subr.h"
#include "pairseat/roster_tags.h"

namespace {

int group_of_pair(const numbering_problem& p, const pair& q) { return p.group_of[at(q.first)]; }

// The group whose range the pair has (an empty group shares its first number
// with the next one, not its last); -1 for none.
int group_of_range(const schedule& s, const pair& q)
{
    int first = 1;
    for (std::size_t g = 0; g < s.info.groupsize.size(); ++g) {
        if (q.first == first && q.last == first + s.info.groupsize[g] - 1)
            return static_cast<int>(g);
        first += s.info.groupsize[g];
    }
    return -1;
}

bool is_bye(const std::vector<const pair*>& byes, const pair* q)
{
    return std::find(byes.begin(), byes.end(), q) != byes.end();
}

// The index of the pair's country among the problem's countries, or single_owner.
int owner_of(const roster_problem& rp, const pair& q)
{
    const auto found = rp.owner.find(&q);
    return found == rp.owner.end() ? single_owner : found->second;
}

// The pin of a pair, checked against its group and the pins read before it.
void pin_pair(roster_fixes& fixes, const pair& q, line_ref line, std::int64_t number,
              const std::unordered_map<const pair*, int>& positions)
{
    const std::string asked = "asks for number=" + std::to_string(number);
    if (number < q.first || number > q.last)
        error("Pair " + std::to_string(line.position) + " " + asked +
              ", outside its group's pair numbers " + std::to_string(q.first) + " to " +
              std::to_string(q.last) + ": " + std::string(line.text));
    const pair*& holder = fixes.pinned[static_cast<std::size_t>(number)];
    if (holder != nullptr)
        error("Pair " + std::to_string(line.position) + " " + asked + ", which pair " +
              std::to_string(positions.at(holder)) + " asks for too: " + std::string(line.text));
    holder = &q;
}

}  // namespace

roster_fixes read_roster_fixes(const roster& r, std::size_t* at_fault,
                               const std::vector<std::string>& level_keys)
{
    roster_fixes fixes;
    fixes.pinned.assign(at(r.totalpairs) + 1, nullptr);
    tag_warnings warnings;
    std::unordered_map<const pair*, int> positions;  // each pair's place within its group
    int j = 0;  // the pair's place in the reading order, from 0
    for (const pair& q : r.pairs) {
        const int position = j++ + 2 - q.first;  // the groups' pairs are read in turn
        positions[&q] = position;
        if (at_fault != nullptr)
            *at_fault = static_cast<std::size_t>(j - 1);
        if (q.tail.empty())
            continue;
        const line_ref line{position, q.tagged_line};
        const pair_tags tags = read_pair_tags(q.tail, line, warnings, level_keys);
        if (tags.bye)
            fixes.byes.push_back(&q);
        if (tags.number != no_number)
            pin_pair(fixes, q, line, tags.number, positions);
    }
    fixes.warnings = std::move(warnings.lines);
    return fixes;
}

namespace {

}  // namespace

std::vector<std::string> tag_warnings_of(const roster& r, const roster_fixes& fixes,
                                         const std::vector<std::string>& levels)
{
    std::vector<std::string> warnings = fixes.warnings;
    const std::vector<level_line> lines = roster_level_lines(r, fixes);
    for (const std::string& level : levels)
        if (std::string unused = unused_level_warning(values_at(level, lines), lines.size());
            !unused.empty())
            warnings.push_back(std::move(unused));
    return warnings;
}

std::vector<const pair*> kept_pairs(const roster& r, const std::vector<const pair*>& pinned,
                                    const kept_numbers& kept)
{
    std::vector<const pair*> keeps(pinned.size(), nullptr);
    if (kept.number.empty())
        return keeps;
    const std::unordered_set<const pair*> pinned_pairs(pinned.begin(), pinned.end());
    std::size_t i = 0;
    for (const pair& q : r.pairs) {
        const int k = kept.number[i++];
        if (k != 0 && pinned[at(k)] == nullptr && !pinned_pairs.contains(&q))
            keeps[at(k)] = &q;
    }
    return keeps;
}

namespace {

// The owners that the pins fix, and those of the numbers kept, each kept pair
// wanting its number: the countries of the pairs. A pinned pair, and a pinned
// number, keep nothing.
fixed_numbers fixed_owners(roster_problem& rp, const roster& r, const kept_numbers& kept)
{
    fixed_numbers fixed;
    rp.kept_owner.clear();
    const std::vector<const pair*> pinned = rp.wanted;
    for (std::size_t k = 1; k < pinned.size(); ++k) {
        if (pinned[k] == nullptr)
            continue;
        if (fixed.pinned.empty())
            fixed.pinned.assign(pinned.size(), no_pin);
        fixed.pinned[k] = owner_of(rp, *pinned[k]);
    }
    if (kept.number.empty())
        return fixed;
    rp.kept_owner.assign(pinned.size(), no_pin);
    const std::vector<const pair*> keeps = kept_pairs(r, pinned, kept);
    for (std::size_t k = 1; k < keeps.size(); ++k)
        if (keeps[k] != nullptr) {
            rp.kept_owner[k] = owner_of(rp, *keeps[k]);
            rp.wanted[k] = keeps[k];
        }
    return {fixed.pinned, rp.kept_owner, kept.most_moves};
}

}  // namespace

namespace {

// Pairs per group of every country of the roster, and each pair's country among
// those of two or more pairs; a bye is nobody's compatriot.
std::vector<std::vector<int>> roster_countries(roster_problem& rp, const schedule& s,
                                               const roster& r)
{
    std::vector<std::vector<int>> pairs_per_group;
    int owners = 0;
    for (int c = 0; c < r.ncountries; ++c) {
        const country& k = r.countries[c];
        std::vector<int> pairs(s.info.groupsize.size(), 0);
        std::vector<const pair*> counted;
        for (const pair* q = k.pairs; q != nullptr; q = q->next) {
            const int g = group_of_range(s, *q);
            if (g >= 0 && !is_bye(rp.byes, q)) {
                ++pairs[at(g)];
                counted.push_back(q);
            }
        }
        pairs_per_group.push_back(pairs);
        if (counted.size() < 2)
            continue;
        for (const pair* q : counted)
            rp.owner[q] = owners;
        ++owners;
    }
    return pairs_per_group;
}

// The same for the values of a level, whose lines are the pairs in reading order.
std::vector<std::vector<int>> level_countries(roster_problem& rp, const schedule& s,
                                              const roster& r, const level_values& level)
{
    std::vector<std::vector<int>> pairs_per_group(level.values.size(),
                                                  std::vector<int>(s.info.groupsize.size(), 0));
    std::vector<std::vector<const pair*>> counted(level.values.size());
    std::size_t i = 0;
    for (const pair& q : r.pairs) {
        const int v = level.of_line[i++];
        const int g = group_of_range(s, q);
        if (v == alone_at_level || g < 0 || is_bye(rp.byes, &q))
            continue;
        ++pairs_per_group[at(v)][at(g)];
        counted[at(v)].push_back(&q);
    }
    int owners = 0;
    for (const std::vector<const pair*>& pairs : counted) {
        if (pairs.size() < 2)
            continue;
        for (const pair* q : pairs)
            rp.owner[q] = owners;
        ++owners;
    }
    return pairs_per_group;
}

}  // namespace

void make_roster_problem(roster_problem& rp, const schedule& s, const roster& r,
                         const kept_numbers& kept, const level_values* level)
{
    roster_fixes fixes = read_roster_fixes(r);
    rp.byes = std::move(fixes.byes);
    rp.wanted = std::move(fixes.pinned);
    rp.owner.clear();
    const std::vector<std::vector<int>> pairs_per_group =
        level == nullptr ? roster_countries(rp, s, r) : level_countries(rp, s, r, *level);
    rp.problem = make_problem(s, pairs_per_group, fixed_owners(rp, r, kept));
}

std::vector<level_line> roster_level_lines(const roster& r, const roster_fixes& fixes)
{
    std::vector<level_line> lines;
    for (const pair& q : r.pairs)
        lines.push_back({q.country->name, q.tail, is_bye(fixes.byes, &q)});
    return lines;
}

owner_table owners_of_best(const roster_problem& rp, const roster& r)
{
    const numbering_problem& p = rp.problem;
    owner_table owner(at(p.npairs) + 1, single_owner);
    for (int k = 1; k <= p.npairs; ++k) {
        const pair* q = r.bestnumbering[at(k)];
        if (q == nullptr)
            invariant_failed("the search starts from no numbering: pair number " +
                             std::to_string(k) + " is free");
        owner[at(k)] = owner_of(rp, *q);
    }
    return owner;
}

namespace {

// The number that each pair gets because it wants it: those whose number the
// table gives to their owner, within their group.
std::unordered_map<const pair*, int> granted_numbers(const roster_problem& rp,
                                                     const owner_table& owner)
{
    std::unordered_map<const pair*, int> granted;
    for (int k = 1; k < static_cast<int>(rp.wanted.size()); ++k) {
        const pair* q = rp.wanted[at(k)];
        if (q != nullptr && q->first <= k && k <= q->last && owner_of(rp, *q) == owner[at(k)])
            granted.emplace(q, k);
    }
    return granted;
}

// The pairs granted their number, on it, and those of every country, and of
// every group's one-pair countries, in the order of the numbers they hold now.
struct pairs_to_place {
    std::vector<pair*> placed;  // per pair number
    std::vector<std::vector<pair*>> of_country;
    std::vector<std::vector<pair*>> singles;  // per group
};

pairs_to_place sort_out_pairs(const roster_problem& rp, const roster& r, const owner_table& owner)
{
    const numbering_problem& p = rp.problem;
    const std::unordered_map<const pair*, int> granted = granted_numbers(rp, owner);
    pairs_to_place sorted{std::vector<pair*>(at(p.npairs) + 1, nullptr),
                          std::vector<std::vector<pair*>>(p.countries.size()),
                          std::vector<std::vector<pair*>>(p.groups.size())};
    for (int k = 1; k <= p.npairs; ++k) {
        pair* q = r.bestnumbering[at(k)];
        if (const auto found = granted.find(q); found != granted.end()) {
            sorted.placed[at(found->second)] = q;
            continue;
        }
        const int c = owner_of(rp, *q);
        (c == single_owner ? sorted.singles[at(group_of_pair(p, *q))] : sorted.of_country[at(c)])
            .push_back(q);
    }
    return sorted;
}

}  // namespace

void save_owners(const roster_problem& rp, roster& r, const owner_table& owner)
{
    const numbering_problem& p = rp.problem;
    pairs_to_place sorted = sort_out_pairs(rp, r, owner);
    // Each group's pairs of a country fill its numbers in that group in order.
    std::vector<std::size_t> next_single(p.groups.size(), 0);
    std::vector<std::vector<std::size_t>> next_of(p.countries.size(),
                                                  std::vector<std::size_t>(p.groups.size(), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        if (sorted.placed[at(k)] != nullptr) {
            r.bestnumbering[at(k)] = sorted.placed[at(k)];
            continue;
        }
        const int g = p.group_of[at(k)];
        const int c = owner[at(k)];
        std::vector<pair*>& list =
            c == single_owner ? sorted.singles[at(g)] : sorted.of_country[at(c)];
        std::size_t& next = c == single_owner ? next_single[at(g)] : next_of[at(c)][at(g)];
        while (next < list.size() && group_of_pair(p, *list[next]) != g)
            ++next;
        if (next == list.size())
            invariant_failed("the numbering gives pair number " + std::to_string(k) +
                             " to a country without a pair left in its group");
        r.bestnumbering[at(k)] = list[next++];
    }
}
