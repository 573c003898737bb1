// The moves at one table: its moving place, then its stationary place, and the
// tests and the cost to come of a state once the table is filled.
#include "pairopt/two_groups/pass_moves.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The last table (as an age) that an open country can end on, at the least, when
// the stationary places of the next `busy` tables are another's.
int least_end(const pass_model& m, const open_country& o, int busy)
{
    const pass_item& it = m.items[o.item];
    if (o.moving < it.b)
        return o.age + std::max(it.b - o.moving - 1, busy) + it.a - 1;
    if (o.stationary == 0)
        return o.age + busy + it.a - 1;
    return o.age + (it.a - o.stationary) - 1;
}

// Takes the ghost's place at this table, if there is one: then it is the only choice.
bool ghost_takes(const pass_step& from, int place, std::uint32_t code, std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    const auto it = std::find(st.ghost_places.begin(), st.ghost_places.end(), place);
    if (it == st.ghost_places.end())
        return false;
    pass_step& s = out.emplace_back(from);
    s.state.ghost_places.erase(s.state.ghost_places.begin() + (it - st.ghost_places.begin()));
    (code == 0 ? s.moving : s.stationary) = by_ghost;
    return true;
}

// A ghost whose place lies ahead holds it from now; one behind sits in any free
// place, which only bounds the sum. In blocks a ghost must lie ahead, in a place
// of its own: false when it cannot.
bool place_ghost(const pass_model& m, pass_state& st, int at, int place, bool moving)
{
    const int code = 2 * place + (moving ? 0 : 1);
    const bool ahead = place > at && place < m.n;
    if (ahead &&
        std::find(st.ghost_places.begin(), st.ghost_places.end(), code) == st.ghost_places.end()) {
        st.ghost_places.push_back(static_cast<std::uint16_t>(code));
        return true;
    }
    return !m.blocks;
}

// Whether a place may be kept for a country that wraps round: in blocks only
// the places from the first table on, each after one kept, as the block of the
// country that wraps round goes on there.
bool keeps(const pass_model& m, const pass_state& st, int place, bool moving)
{
    const int g = moving ? 0 : 1;
    return place < m.wrap && (!m.blocks || place == 0 || kept_bit(st, 2 * (place - 1) + g));
}

// In blocks, the open country whose numbers of the group have begun and not
// ended: it alone takes the group's place, but that a small country may start
// within its moving block. Of two so, the one that started last, which ends its
// moving block first; none when there is none.
const open_country* open_block(const pass_model& m, const pass_state& st, bool moving)
{
    if (!m.blocks)
        return nullptr;
    const open_country* inner = nullptr;
    for (const open_country& o : st.open) {
        const pass_item& it = m.items[o.item];
        const int done = moving ? o.moving : o.stationary;
        if (done > 0 && done < (moving ? it.b : it.a) && (inner == nullptr || o.age < inner->age))
            inner = &o;
    }
    return inner;
}

// A place of table `at` in one group: past the last table, the place at the
// start that it stands for and whether that place was kept for a wrapping
// country; in blocks, the country whose block alone may take it.
struct table_place {
    int at = 0;
    int place = 0;
    bool past = false;
    bool wanted = false;
    const open_country* block = nullptr;
};

table_place place_of(const pass_model& m, const pass_state& st, int at, bool moving)
{
    table_place w{at, at >= m.n ? at - m.n : at, at >= m.n};
    w.wanted = w.past && w.place < m.wrap && kept_bit(st, 2 * w.place + (moving ? 0 : 1));
    w.block = open_block(m, st, moving);
    return w;
}

// Whether the open country at `i` may take the place: one of each kind of open
// country, past the last table only a kept place, in blocks only the block's.
bool may_take(const pass_state& st, std::size_t i, const table_place& w)
{
    const open_country& o = st.open[i];
    return !((i > 0 && o == st.open[i - 1]) || (w.past && !w.wanted) ||
             (w.block != nullptr && !(o == *w.block)));
}

// The open countries that take the moving place with their next moving number.
void open_take_moving(const pass_model& m, const pass_step& from, const table_place& w,
                      std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    for (std::size_t i = 0; i < st.open.size(); ++i) {
        const open_country& o = st.open[i];
        if (o.moving >= m.items[o.item].b || !may_take(st, i, w))
            continue;
        pass_step& s = out.emplace_back(from);
        s.moving = record_code(o);
        ++s.state.open[i].moving;
        if (w.wanted)
            flip_bit(s.state, 2 * w.place);
    }
}

// The countries that start at the moving place, each shape of each class with
// countries left; at the first table only the opening class.
void start_at_moving(const pass_model& m, const pass_step& from, const table_place& w,
                     std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    for (std::size_t c = 0; c < m.items.size(); ++c) {
        const pass_item& it = m.items[c];
        const auto cls = static_cast<std::size_t>(it.cls);
        if (w.block != nullptr && m.need[cls].first + m.need[cls].second > most_nested)
            continue;
        if (st.left[cls] == 0 || (w.at == 0 && it.cls != m.opening))
            continue;
        pass_step& s = out.emplace_back(from);
        s.moving = starts | static_cast<std::uint32_t>(c);
        --s.state.left[cls];
        s.state.ghost_m += it.ghost_m;
        s.state.ghost_s += it.ghost_s;
        if (it.ghost_s > 0 && !place_ghost(m, s.state, w.at, (w.at + m.never) % m.n, false)) {
            out.pop_back();
            continue;
        }
        // A country of one pair in each group, paired at the never-meeting
        // difference, is placed whole: its ghost is its only other number.
        if (it.a > 0)
            s.state.open.push_back({static_cast<std::uint8_t>(c), 0, 1, 0});
    }
}

// The open countries that take the stationary place once their moving numbers
// are all placed; one that places its last number ends there, at its cost.
void open_take_stationary(const pass_model& m, const pass_step& from, const table_place& w,
                          std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    for (std::size_t i = 0; i < st.open.size(); ++i) {
        const open_country& o = st.open[i];
        const pass_item& it = m.items[o.item];
        if (o.moving < it.b || !may_take(st, i, w))
            continue;
        pass_step& s = out.emplace_back(from);
        s.stationary = record_code(o);
        if (w.wanted)
            flip_bit(s.state, 2 * w.place + 1);
        if (it.ghost_m > 0 && !place_ghost(m, s.state, w.at, (w.at - m.never + m.n) % m.n, true)) {
            out.pop_back();
            continue;
        }
        if (++s.state.open[i].stationary == it.a) {
            s.cost += m.cost[o.age];
            s.state.open.erase(s.state.open.begin() + i);
        }
    }
}

}  // namespace

void fill_moving(const pass_model& m, const pass_step& from, int at, std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    const table_place w = place_of(m, st, at, true);
    if (!w.past && ghost_takes(from, 2 * at, 0, out))
        return;
    open_take_moving(m, from, w, out);
    if (w.past) {
        if (!w.wanted)
            out.emplace_back(from).moving = by_nobody;
        return;
    }
    start_at_moving(m, from, w, out);
    if (at == 0 || w.block != nullptr)
        return;
    out.emplace_back(from).moving = by_free;
    if (keeps(m, st, w.place, true)) {
        pass_step& s = out.emplace_back(from);
        s.moving = by_wrap;
        flip_bit(s.state, 2 * w.place);
    }
}

void fill_stationary(const pass_model& m, const pass_step& from, int at,
                     std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    const table_place w = place_of(m, st, at, false);
    if (!w.past && ghost_takes(from, 2 * at + 1, 1, out))
        return;
    open_take_stationary(m, from, w, out);
    if (w.past) {
        if (!w.wanted)
            out.push_back(from);
        return;
    }
    if (w.block != nullptr)
        return;
    out.emplace_back(from).stationary = by_free;
    if (keeps(m, st, w.place, false)) {
        pass_step& s = out.emplace_back(from);
        s.stationary = by_wrap;
        flip_bit(s.state, 2 * w.place + 1);
    }
}

int busy_tables(const pass_model& m, const pass_state& st)
{
    const open_country* o = open_block(m, st, false);
    return o == nullptr ? 0 : m.items[o->item].a - o->stationary;
}

namespace {

// The numbers placed so far by the countries started, per group.
std::pair<int, int> placed(const pass_model& m, const pass_state& st)
{
    int moving = -st.ghost_m;
    int stationary = -st.ghost_s;
    for (std::size_t c = 0; c < m.mult.size(); ++c) {
        const int started = m.mult[c] - st.left[c];
        moving += started * m.need[c].second;
        stationary += started * m.need[c].first;
    }
    for (const open_country& o : st.open) {
        moving -= m.items[o.item].b - o.moving;
        stationary -= m.items[o.item].a - o.stationary;
    }
    return {moving, stationary};
}

}  // namespace

// Whether the free pairs and ghosts suffice for the places that no country took
// up to table `at`, all but the kept ones.
bool free_pairs_suffice(const pass_model& m, const pass_state& st, int at)
{
    if (at >= m.n)
        return true;
    // Only the bits of the first `wrap` tables are ever set: the even bits for
    // the moving places, the odd ones for the stationary places.
    int kept_m = 0;
    int kept_s = 0;
    for (const std::uint8_t k : st.kept) {
        kept_m += std::popcount(static_cast<unsigned>(k & 0x55U));
        kept_s += std::popcount(static_cast<unsigned>(k & 0xaaU));
    }
    // In blocks a ghost ahead holds its own place: none of the places so far.
    int ahead_m = 0;
    int ahead_s = 0;
    if (m.blocks)
        for (const int g : st.ghost_places)
            ++(g % 2 == 0 ? ahead_m : ahead_s);
    const auto [moving, stationary] = placed(m, st);
    return at + 1 - moving - kept_m <= m.free_m + st.ghost_m - ahead_m &&
           at + 1 - stationary - kept_s <= m.free_s + st.ghost_s - ahead_s;
}

// On to the next table: every open country a table older, none past its window,
// with the stationary places of the next `busy` tables another's.
bool age_open(const pass_model& m, pass_state& st, int busy)
{
    for (open_country& o : st.open) {
        ++o.age;
        if (least_end(m, o, busy) >= m.span)
            return false;
    }
    return true;
}

// The least that the countries open or still to start add to the sum.
std::int64_t cost_to_come(const pass_model& m, const pass_state& st, int busy)
{
    std::int64_t sum = 0;
    for (const open_country& o : st.open)
        sum += m.cost[static_cast<std::size_t>(least_end(m, o, busy))];
    for (std::size_t c = 0; c < m.least.size(); ++c)
        sum += st.left[c] * m.least[c];
    return sum;
}
