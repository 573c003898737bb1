#include "pairopt/two_groups/table_pass.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <deque>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "pairopt/core/job_pool.h"

namespace {

// A country's shape within its window: its moving numbers first, then its
// stationary ones. A country with a single pair in one group may pair it at the
// difference that never meets: it has a second shape, with that number taken out
// of the window as a ghost, in the place that the difference gives.
struct pass_item {
    int cls = 0;
    int a = 0;  // stationary numbers in the window
    int b = 0;  // moving numbers in the window
    int ghost_m = 0;
    int ghost_s = 0;
};

// In blocks, the most pairs of a country that may start within another's moving
// block, whose stationary block then follows it: on two groups of 100 in 12
// countries of 2 to 45 pairs, blocks found 44/6684 so, 44/6712 without. Larger
// countries nested found no better and took longer.
constexpr int most_nested = 4;

// The cost of a class of which no shape fits within the cap.
constexpr std::int64_t no_shape = std::int64_t{1} << 60;

// The largest classes and wrap that a state of the pass has room for.
constexpr std::size_t most_classes = 64;
constexpr int most_wrap = 128;

struct pass_model {
    int n = 0;
    int span = 0;                    // the differences allowed: 0 .. span - 1, after the shift d0
    int d0 = 0;                      // the raw difference of the earliest round
    int wrap = 0;                    // places at the start kept for countries that wrap round
    int never = -1;                  // the shifted difference that never meets; -1 for none
    std::vector<std::int64_t> cost;  // per span of a window: its latest round, squared
    std::vector<int> mult;           // countries per class
    std::vector<int> origin;         // per class: the problem's class
    std::vector<std::pair<int, int>> need;  // per class: its stationary and moving pairs
    std::vector<pass_item> items;           // windowed shapes
    int ghosted = 0;  // countries that could pair two numbers at the never-meeting difference
    std::vector<std::int64_t> least;  // per class: the least cost of one country
    int free_m = 0;                   // moving places of pairs that meet no compatriot
    int free_s = 0;
    int opening = -1;     // the class of which one country starts at the first table
    bool blocks = false;  // each country on consecutive tables in each group, ghosts ahead
};

// The run of differences that the cap allows, and the difference that never meets.
bool allowed_run(const table_rotation& t, int cap, pass_model& m)
{
    meeting_run run;
    if (!find_meeting_run(t, cap, run))
        return false;
    m.n = t.tables;
    m.d0 = run.d0;
    m.span = run.span;
    m.wrap = run.span - 1;
    m.never = run.never;
    m.cost = run.cost;
    return run.span + 1 < m.n;
}

// Whether a country that pairs two numbers at the difference that never meets
// must then have a single pair in a group, or two in each: no other two of its
// numbers can then fall within the window.
bool never_difference(pass_model& m)
{
    const int n = m.n;
    if (m.never < 0)
        return true;
    for (int x = 0; x < m.span; ++x)
        for (int y = 0; y < m.span; ++y)
            if (((x + y - m.never) % n + n) % n < m.span)
                return false;
    return true;
}

// The shapes of every class; a ghost where the never-meeting difference lets a
// country with a single pair in one group do without one number of its window.
void add_shapes(const std::vector<country_class>& classes, pass_model& m)
{
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const country_class& k = classes[c];
        const int a = k.need[0];
        const int b = k.need[1];
        const int cls = static_cast<int>(c);
        m.mult.push_back(static_cast<int>(k.members.size()));
        m.need.emplace_back(a, b);
        m.items.push_back({cls, a, b, 0, 0});
        if (m.never < 0 || !((a == 1 || b == 1) || (a == 2 && b == 2)))
            continue;
        m.ghosted += static_cast<int>(k.members.size());
        if (m.blocks && a == 1 && b == 1)
            m.items.push_back({cls, 0, 1, 0, 1});
        else if (a == 1 && b > 1)
            m.items.push_back({cls, 1, b - 1, 1, 0});
        else if (b == 1 && a > 1)
            m.items.push_back({cls, a - 1, 1, 0, 1});
    }
}

// The least cost of a country of every class, over its shapes that fit the cap;
// no_shape when none does.
void least_costs(pass_model& m)
{
    m.least.assign(m.mult.size(), no_shape);
    for (const pass_item& it : m.items) {
        const int s = it.a + it.b - 2;
        if (s < 0)
            m.least[static_cast<std::size_t>(it.cls)] = 0;
        else if (s < m.span)
            m.least[static_cast<std::size_t>(it.cls)] = std::min(
                m.least[static_cast<std::size_t>(it.cls)], m.cost[static_cast<std::size_t>(s)]);
    }
}

// The class that opens at the first table: every numbering, turned round, has a
// country of it starting there. The class of the country with a ghost opens
// first, so that its ghost lies ahead of its window and holds its exact place;
// else the class of most moving pairs,
// which leaves the fewest places at the start to the countries that wrap round
// (on two groups of 100 with countries of 17, the pass took 3 s from a country of
// 5 + 12, 23 s from one of 10 + 7 and ran out of room from one of 13 + 4). In
// blocks every ghost lies ahead, and the largest country, whose window leaves
// the fewest shapes, opens.
int opening_class(const pass_model& m)
{
    int best = -1;
    auto rank = [&](std::size_t c) {
        if (m.blocks)
            return std::tuple{0, -(m.need[c].first + m.need[c].second), -m.need[c].second};
        const bool ghosted = m.never >= 0 && (m.need[c].first == 1 || m.need[c].second == 1);
        return std::tuple{ghosted ? 0 : 1, -m.need[c].second, -m.mult[c]};
    };
    for (std::size_t c = 0; c < m.mult.size(); ++c) {
        if (best < 0 || rank(c) < rank(static_cast<std::size_t>(best)))
            best = static_cast<int>(c);
    }
    return best;
}

// The model of the cap; false when the pass does not cover it.
bool make_model(const numbering_problem& p, const table_rotation& t, int cap, bool blocks,
                pass_model& m)
{
    m.blocks = blocks;
    // Blocks keep to the shapes below, whatever else the never-meeting difference allows.
    if (t.tables == 0 || !allowed_run(t, cap, m) || (!blocks && !never_difference(m)) ||
        m.wrap >= most_wrap)
        return false;
    const free_pair_counts free = free_pairs_of(p);
    m.free_s = free.stationary;
    m.free_m = free.moving;
    std::vector<country_class> meeting;  // the classes with pairs in both groups
    for (const country_class& k : p.classes) {
        if (k.need[0] == 0 || k.need[1] == 0)
            continue;
        if (k.need[0] > 250 || k.need[1] > 250 || k.members.size() > 250)
            return false;
        meeting.push_back(k);
        m.origin.push_back(static_cast<int>(&k - p.classes.data()));
    }
    add_shapes(meeting, m);
    least_costs(m);
    m.opening = opening_class(m);
    // With more than one country that may use the never-meeting difference, or
    // one with a single pair in each group or two in each, whose ghosts could lie
    // anywhere, the pass would keep more states than the sets take time.
    const bool ghost_opens = m.ghosted == 0 || m.items.size() > m.mult.size();
    return (m.blocks || (m.ghosted <= 1 && ghost_opens)) && m.opening >= 0 &&
           m.items.size() < 128 && m.mult.size() <= most_classes;
}

}  // namespace

namespace {

// A country open at the table under way: its shape, the tables since its first
// moving number, and the numbers that it has placed.
struct open_country {
    std::uint8_t item = 0;
    std::uint8_t age = 0;
    std::uint8_t moving = 0;
    std::uint8_t stationary = 0;
    bool operator==(const open_country&) const = default;
};

bool operator<(const open_country& x, const open_country& y)
{
    return std::tie(x.item, x.age, x.moving, x.stationary) <
           std::tie(y.item, y.age, y.moving, y.stationary);
}

// A list of at most N entries kept in place, so that copying a state of the pass
// takes no allocation; one entry too many marks it spilled.
template <typename T, std::size_t N>
struct fixed_list {
    std::array<T, N> at{};
    std::size_t count = 0;
    bool spilled = false;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return at.data(); }
    T* end() { return at.data() + count; }
    const T* begin() const { return at.data(); }
    const T* end() const { return at.data() + count; }
    T& operator[](std::size_t i) { return at[i]; }
    const T& operator[](std::size_t i) const { return at[i]; }
    void push_back(const T& v)
    {
        if (count == N)
            spilled = true;
        else
            at[count++] = v;
    }
    void erase(T* it)
    {
        std::copy(it + 1, end(), it);
        --count;
    }
    template <typename It>
    void assign(It first, It last)
    {
        count = 0;
        for (; first != last; ++first)
            push_back(static_cast<T>(*first));
    }
};

// What the pass knows after some tables: the countries of every class still to
// start, the ghosts of those started, the places at the start kept for the
// countries that wrap round (a bit for the moving and one for the stationary
// place of each table), and the countries open.
struct pass_state {
    fixed_list<std::uint8_t, most_classes> left;
    int ghost_m = 0;
    int ghost_s = 0;
    fixed_list<std::uint8_t, most_wrap / 4> kept;
    fixed_list<int, 16>
        ghost_places;  // places ahead that a ghost holds: 2 * table, + 1 if stationary
    fixed_list<open_country, 32> open;
};

std::string state_key(pass_state& st)
{
    std::sort(st.open.begin(), st.open.end());
    std::string key(st.left.begin(), st.left.end());
    for (const int g : {st.ghost_m, st.ghost_s}) {
        key.push_back(static_cast<char>(g & 0xff));
        key.push_back(static_cast<char>(g >> 8));
    }
    key.append(st.kept.begin(), st.kept.end());
    std::sort(st.ghost_places.begin(), st.ghost_places.end());
    key.push_back(static_cast<char>(st.ghost_places.size()));
    for (const int g : st.ghost_places) {
        key.push_back(static_cast<char>(g & 0xff));
        key.push_back(static_cast<char>(g >> 8));
    }
    for (const open_country& o : st.open)
        key.append({static_cast<char>(o.item), static_cast<char>(o.age),
                    static_cast<char>(o.moving), static_cast<char>(o.stationary)});
    return key;
}

pass_state read_key(const std::string& key, std::size_t classes, std::size_t kept_bytes)
{
    pass_state st;
    const auto* b = reinterpret_cast<const std::uint8_t*>(key.data());
    st.left.assign(b, b + classes);
    b += classes;
    st.ghost_m = b[0] | b[1] << 8;
    st.ghost_s = b[2] | b[3] << 8;
    b += 4;
    st.kept.assign(b, b + kept_bytes);
    b += kept_bytes;
    const std::size_t ghosts = *b++;
    for (std::size_t g = 0; g < ghosts; ++g, b += 2)
        st.ghost_places.push_back(b[0] | b[1] << 8);
    for (std::size_t i = classes + 5 + kept_bytes + 2 * ghosts; i < key.size(); i += 4, b += 4)
        st.open.push_back({b[0], b[1], b[2], b[3]});
    return st;
}

bool kept_bit(const pass_state& st, int bit)
{
    return ((st.kept[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1) != 0;
}

void flip_bit(pass_state& st, int bit)
{
    st.kept[static_cast<std::size_t>(bit / 8)] ^= static_cast<std::uint8_t>(1 << (bit % 8));
}

// How a place was filled, for the way back: by an open country (its record before
// the step), by a country that starts there, or otherwise.
constexpr std::uint32_t by_free = 0xffffffff;    // a pair that meets no compatriot, or a ghost
constexpr std::uint32_t by_wrap = 0xfffffffe;    // kept for a country that wraps round
constexpr std::uint32_t by_nobody = 0xfffffffd;  // past the last table, a place not kept
constexpr std::uint32_t by_ghost = 0xfffffffc;   // the place that a ghost's difference asks for
constexpr std::uint32_t starts = 0x80000000;

std::uint32_t record_code(const open_country& o)
{
    return static_cast<std::uint32_t>(o.item) << 24 | static_cast<std::uint32_t>(o.age) << 16 |
           static_cast<std::uint32_t>(o.moving) << 8 | o.stationary;
}

struct pass_step {
    pass_state state;
    std::uint32_t moving = by_nobody;
    std::uint32_t stationary = by_nobody;
    std::int64_t cost = 0;
};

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
bool ghost_takes(const pass_state& st, int place, std::uint32_t code, pass_step from,
                 std::vector<pass_step>& out)
{
    const auto it = std::find(st.ghost_places.begin(), st.ghost_places.end(), place);
    if (it == st.ghost_places.end())
        return false;
    from.state.ghost_places.erase(from.state.ghost_places.begin() + (it - st.ghost_places.begin()));
    (code == 0 ? from.moving : from.stationary) = by_ghost;
    out.push_back(from);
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
        st.ghost_places.push_back(code);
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

// In blocks, the stationary places that the country amid its stationary block
// still takes, one a table from the next: no other country begins there before.
int busy_tables(const pass_model& m, const pass_state& st)
{
    const open_country* o = open_block(m, st, false);
    return o == nullptr ? 0 : m.items[o->item].a - o->stationary;
}

// The moving place of table `at`: taken by an open country, by one that starts,
// by a free pair, or kept for a wrapping country; past the last table only a kept
// place is filled, by an open country.
void fill_moving(const pass_model& m, const pass_state& st, int at, std::vector<pass_step>& out)
{
    const bool past = at >= m.n;
    const int place = past ? at - m.n : at;
    const bool wanted = past && place < m.wrap && kept_bit(st, 2 * place);
    if (!past && ghost_takes(st, 2 * at, 0, pass_step{st}, out))
        return;
    const open_country* block = open_block(m, st, true);
    for (std::size_t i = 0; i < st.open.size(); ++i) {
        const open_country& o = st.open[i];
        if (o.moving >= m.items[o.item].b || (i > 0 && o == st.open[i - 1]) || (past && !wanted) ||
            (block != nullptr && !(o == *block)))
            continue;
        pass_step s{st, record_code(o)};
        ++s.state.open[i].moving;
        if (wanted)
            flip_bit(s.state, 2 * place);
        out.push_back(s);
    }
    if (past) {
        if (!wanted)
            out.push_back({st, by_nobody});
        return;
    }
    for (std::size_t c = 0; c < m.items.size(); ++c) {
        const pass_item& it = m.items[c];
        const auto cls = static_cast<std::size_t>(it.cls);
        if (block != nullptr && m.need[cls].first + m.need[cls].second > most_nested)
            continue;
        if (st.left[cls] == 0 || (at == 0 && it.cls != m.opening))
            continue;
        pass_step s{st, starts | static_cast<std::uint32_t>(c)};
        --s.state.left[cls];
        s.state.ghost_m += it.ghost_m;
        s.state.ghost_s += it.ghost_s;
        if (it.ghost_s > 0 && !place_ghost(m, s.state, at, (at + m.never) % m.n, false))
            continue;
        // A country of one pair in each group, paired at the never-meeting
        // difference, is placed whole: its ghost is its only other number.
        if (it.a > 0)
            s.state.open.push_back({static_cast<std::uint8_t>(c), 0, 1, 0});
        out.push_back(s);
    }
    if (at == 0 || block != nullptr)
        return;
    out.push_back({st, by_free});
    if (keeps(m, st, place, true)) {
        pass_step s{st, by_wrap};
        flip_bit(s.state, 2 * place);
        out.push_back(s);
    }
}

// The stationary place of table `at`, after its moving place: the same choices,
// but for a country that starts; a country that places its last number ends.
void fill_stationary(const pass_model& m, const pass_step& from, int at,
                     std::vector<pass_step>& out)
{
    const pass_state& st = from.state;
    const bool past = at >= m.n;
    const int place = past ? at - m.n : at;
    const bool wanted = past && place < m.wrap && kept_bit(st, 2 * place + 1);
    if (!past && ghost_takes(st, 2 * at + 1, 1, from, out))
        return;
    const open_country* block = open_block(m, st, false);
    for (std::size_t i = 0; i < st.open.size(); ++i) {
        const open_country& o = st.open[i];
        const pass_item& it = m.items[o.item];
        if (o.moving < it.b || (i > 0 && o == st.open[i - 1]) || (past && !wanted) ||
            (block != nullptr && !(o == *block)))
            continue;
        pass_step s = from;
        s.stationary = record_code(o);
        if (wanted)
            flip_bit(s.state, 2 * place + 1);
        if (it.ghost_m > 0 && !place_ghost(m, s.state, at, (at - m.never + m.n) % m.n, true))
            continue;
        if (++s.state.open[i].stationary == it.a) {
            s.cost += m.cost[o.age];
            s.state.open.erase(s.state.open.begin() + i);
        }
        out.push_back(s);
    }
    if (past) {
        if (!wanted)
            out.push_back(from);
        return;
    }
    if (block != nullptr)
        return;
    pass_step s = from;
    s.stationary = by_free;
    out.push_back(s);
    if (keeps(m, st, place, false)) {
        s.stationary = by_wrap;
        flip_bit(s.state, 2 * place + 1);
        out.push_back(s);
    }
}

}  // namespace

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

// Whether the free pairs and ghosts suffice for the places that no country took
// up to table `at`, all but the kept ones.
bool free_pairs_suffice(const pass_model& m, const pass_state& st, int at)
{
    if (at >= m.n)
        return true;
    int kept_m = 0;
    int kept_s = 0;
    for (int q = 0; q < m.wrap; ++q) {
        kept_m += kept_bit(st, 2 * q) ? 1 : 0;
        kept_s += kept_bit(st, 2 * q + 1) ? 1 : 0;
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

// The way back from a state: the state before and how the two places were filled.
struct pass_trace {
    std::int32_t from = -1;
    std::uint32_t moving = by_nobody;
    std::uint32_t stationary = by_nobody;
};

struct pass_layer {
    std::vector<std::string> keys;  // by part of their hash, then ascending
    std::vector<std::int64_t> sums;
};

struct pass_run {
    const pass_model* model = nullptr;
    std::int64_t below = 0;
    std::size_t most_states = 0;
    std::size_t beam = 0;  // the states kept at a table, the best; 0 for all
    bool narrowed = false;
    int threads = 1;
    std::vector<std::vector<pass_trace>> trail;  // per table, in the order of its layer
    std::size_t traced = 0;                      // entries of the trail
    std::atomic<std::size_t> offered{0};         // states of the table under way, in all threads
    std::atomic<bool> gave_up{false};
};

// The states that one run of states before a table leads to, each once, with its
// least sum and the first state before it that gives that sum.
struct pass_batch {
    std::deque<std::string> keys;  // never moved, so that the index may point into them
    std::vector<std::int64_t> sums;
    std::vector<pass_trace> trace;
    std::vector<std::int64_t> rest;  // the least still to come from the state
    std::unordered_map<std::string_view, std::size_t> index;
};

// Takes a state into the batch, or its lower sum; true when it is new there.
bool offer(pass_batch& b, std::string key, std::int64_t sum, const pass_trace& how,
           std::int64_t rest)
{
    const auto it = b.index.find(key);
    if (it == b.index.end()) {
        b.keys.push_back(std::move(key));
        b.sums.push_back(sum);
        b.trace.push_back(how);
        b.rest.push_back(rest);
        b.index.emplace(b.keys.back(), b.keys.size() - 1);
        return true;
    }
    if (sum < b.sums[it->second]) {
        b.sums[it->second] = sum;
        b.trace[it->second] = how;
    }
    return false;
}

// The states after table `at` from the states [first, last) before it, sorted into
// the batches of their keys' parts.
void expand(pass_run& run, const pass_layer& layer, int at, std::size_t first, std::size_t last,
            std::vector<pass_batch>& parts)
{
    const pass_model& m = *run.model;
    std::vector<pass_step> moves;
    std::vector<pass_step> steps;
    const std::size_t kept_bytes = static_cast<std::size_t>(2 * m.wrap + 7) / 8;
    const std::hash<std::string_view> hash;
    for (std::size_t i = first; i < last && !run.gave_up; ++i) {
        moves.clear();
        fill_moving(m, read_key(layer.keys[i], m.mult.size(), kept_bytes), at, moves);
        steps.clear();
        for (const pass_step& mv : moves)
            fill_stationary(m, mv, at, steps);
        for (pass_step& s : steps) {
            const std::int64_t sum = layer.sums[i] + s.cost;
            if (s.state.open.spilled || s.state.ghost_places.spilled)
                run.gave_up = true;
            const int busy = busy_tables(m, s.state);
            if (!age_open(m, s.state, busy) || !free_pairs_suffice(m, s.state, at))
                continue;
            const std::int64_t rest = cost_to_come(m, s.state, busy);
            if (sum + rest >= run.below)
                continue;
            std::string key = state_key(s.state);
            pass_batch& part = parts[hash(key) % parts.size()];
            // The threads' states together, before they are merged: a table that
            // would keep too many gives up while it is under way.
            if (offer(part, std::move(key), sum,
                      {static_cast<std::int32_t>(i), s.moving, s.stationary}, rest) &&
                ++run.offered > 2 * run.most_states)
                run.gave_up = true;
        }
    }
}

// In a beam, the states kept at a table: those of the least sum with the least
// still to come, ties to the lowest key.
struct beam_cut {
    bool active = false;
    std::int64_t value = 0;
    std::string key;
    bool beyond(std::int64_t v, const std::string& k) const
    {
        return v > value || (v == value && k > key);
    }
};

beam_cut beam_threshold(const pass_run& run, std::vector<pass_batch>& parts)
{
    beam_cut cut;
    std::size_t total = 0;
    for (const pass_batch& b : parts)
        total += b.keys.size();
    if (run.beam == 0 || total <= run.beam)
        return cut;
    std::vector<std::pair<std::int64_t, const std::string*>> all;
    all.reserve(total);
    for (const pass_batch& b : parts)
        for (std::size_t k = 0; k < b.keys.size(); ++k)
            all.emplace_back(b.sums[k] + b.rest[k], &b.keys[k]);
    const auto less = [](const auto& x, const auto& y) {
        return x.first < y.first || (x.first == y.first && *x.second < *y.second);
    };
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(run.beam - 1),
                     all.end(), less);
    cut.active = true;
    cut.value = all[run.beam - 1].first;
    cut.key = *all[run.beam - 1].second;
    return cut;
}

// The way back of all tables together may hold this many entries for every state
// that one table may keep: two groups of 100 in countries of 17 take 23 million
// at round 18, aimed just above the least sum.
constexpr std::size_t trail_per_state = 20;

// The number of parts that the states of a table are sorted into by their keys:
// fixed, so that the order of a layer does not hang on the threads.
constexpr std::size_t layer_parts = 64;

// The states after table `at`, from those before it, each with its least sum; a
// tie goes to the earliest state before it, so that the way back is the same
// however many threads ran and whatever sum the pass aims at.
pass_layer next_layer(pass_run& run, const pass_layer& layer, int at)
{
    const std::size_t chunks = run.threads <= 1 ? 1 : static_cast<std::size_t>(run.threads) * 4;
    run.offered = 0;
    const std::size_t size = layer.keys.size();
    std::vector<std::vector<pass_batch>> found(chunks, std::vector<pass_batch>(layer_parts));
    run_jobs(run.threads, chunks, [&](std::size_t c) {
        expand(run, layer, at, size * c / chunks, size * (c + 1) / chunks, found[c]);
    });
    // Each part in the order of its keys, so that which state comes first, and
    // with it every tie, does not hang on the sum aimed at.
    std::vector<pass_batch> merged(layer_parts);
    std::vector<std::vector<std::size_t>> orders(layer_parts);
    run_jobs(run.threads, layer_parts, [&](std::size_t part) {
        for (std::vector<pass_batch>& chunk : found) {
            pass_batch& b = chunk[part];
            for (std::size_t k = 0; k < b.keys.size(); ++k)
                offer(merged[part], std::move(b.keys[k]), b.sums[k], b.trace[k], b.rest[k]);
            b = pass_batch{};
        }
        const pass_batch& b = merged[part];
        std::vector<std::size_t>& order = orders[part];
        order.resize(b.keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](std::size_t x, std::size_t y) { return b.keys[x] < b.keys[y]; });
    });
    const beam_cut cut = beam_threshold(run, merged);
    run.narrowed = run.narrowed || cut.active;
    pass_layer next;
    std::vector<pass_trace> trace;
    for (std::size_t part = 0; part < layer_parts; ++part) {
        pass_batch& b = merged[part];
        for (const std::size_t k : orders[part]) {
            if (cut.active && cut.beyond(b.sums[k] + b.rest[k], b.keys[k]))
                continue;
            next.keys.push_back(std::move(b.keys[k]));
            next.sums.push_back(b.sums[k]);
            trace.push_back(b.trace[k]);
        }
        b = pass_batch{};
    }
    run.traced += trace.size();
    if (next.keys.size() > run.most_states || run.traced > trail_per_state * run.most_states)
        run.gave_up = true;
    run.trail.push_back(std::move(trace));
    return next;
}

}  // namespace

namespace {

// The state before the first table: every country still to start.
pass_layer first_layer(const pass_model& m)
{
    pass_state st;
    st.left.assign(m.mult.begin(), m.mult.end());
    const std::vector<std::uint8_t> none(static_cast<std::size_t>(2 * m.wrap + 7) / 8, 0);
    st.kept.assign(none.begin(), none.end());
    pass_layer layer;
    layer.keys.push_back(state_key(st));
    layer.sums.push_back(0);
    return layer;
}

// The final state of least sum, ties to the lowest key: every country placed.
std::int64_t final_state(const pass_model& m, const pass_layer& layer)
{
    std::int64_t best = -1;
    const std::size_t kept_bytes = static_cast<std::size_t>(2 * m.wrap + 7) / 8;
    for (std::size_t i = 0; i < layer.keys.size(); ++i) {
        const pass_state st = read_key(layer.keys[i], m.mult.size(), kept_bytes);
        const bool done = st.open.empty() && std::all_of(st.left.begin(), st.left.end(),
                                                         [](std::uint8_t l) { return l == 0; });
        if (done && (best < 0 || layer.sums[i] < layer.sums[static_cast<std::size_t>(best)]))
            best = static_cast<std::int64_t>(i);
    }
    return best;
}

}  // namespace

namespace {

// A country as the way back places it.
struct placed_country {
    int item = 0;
    int first = 0;  // the table of its first moving number
    std::vector<int> moving;
    std::vector<int> stationary;
};

struct placement {
    std::vector<placed_country> countries;
    std::vector<int> free_m;  // places filled by a free pair or a ghost
    std::vector<int> free_s;
};

// The country that a place's code names, or a new one when it starts there.
placed_country& filler(const pass_model& m, placement& pl, std::uint32_t code, int at)
{
    if ((code & starts) != 0 && code < by_ghost) {
        pl.countries.push_back({static_cast<int>(code & 0xff), at, {}, {}});
        return pl.countries.back();
    }
    for (placed_country& c : pl.countries) {
        const pass_item& it = m.items[static_cast<std::size_t>(c.item)];
        if (static_cast<int>(c.stationary.size()) == it.a)
            continue;
        const open_country o{static_cast<std::uint8_t>(c.item),
                             static_cast<std::uint8_t>(at - c.first),
                             static_cast<std::uint8_t>(c.moving.size()),
                             static_cast<std::uint8_t>(c.stationary.size())};
        if (record_code(o) == code)
            return c;
    }
    return pl.countries.front();  // not reached: every code names an open country
}

// The places of every country, by the way back from the final state.
placement replay(const pass_model& m, const std::vector<std::vector<pass_trace>>& trail,
                 std::size_t last)
{
    std::vector<pass_trace> path(trail.size());
    for (std::size_t t = trail.size(); t-- > 0;) {
        path[t] = trail[t][last];
        last = static_cast<std::size_t>(path[t].from);
    }
    placement pl;
    for (std::size_t t = 0; t < path.size(); ++t) {
        const int at = static_cast<int>(t);
        const int place = at % m.n;
        for (const bool moving : {true, false}) {
            const std::uint32_t code = moving ? path[t].moving : path[t].stationary;
            if (code == by_free || code == by_ghost)
                (moving ? pl.free_m : pl.free_s).push_back(place);
            if (code == by_free || code == by_ghost || code == by_wrap || code == by_nobody)
                continue;
            placed_country& c = filler(m, pl, code, at);
            (moving ? c.moving : c.stationary).push_back(place);
        }
    }
    return pl;
}

// Takes from the free places the one wanted, or else the first.
int take_place(std::vector<int>& places, int wanted)
{
    if (places.empty())
        return -1;
    auto it = std::find(places.begin(), places.end(), wanted);
    if (it == places.end())
        it = places.begin();
    const int place = *it;
    places.erase(it);
    return place;
}

struct owner_fill {
    const numbering_problem* p = nullptr;
    const pass_model* m = nullptr;
    owner_table owner;
};

void own(owner_fill& f, int country, int place, bool moving)
{
    if (place < 0)
        return;
    const int n = f.m->n;
    const int number = moving ? n + 1 + ((place - f.m->d0) % n + n) % n : place + 1;
    f.owner[static_cast<std::size_t>(number)] = country;
}

// The numbering of a placement: the countries of every class in the order that
// they started, a ghost in the place that its difference asks for, then the
// countries of one group and the single pairs.
owner_table numbering_of(const numbering_problem& p, const pass_model& m, placement& pl)
{
    owner_fill f{&p, &m, owner_table(static_cast<std::size_t>(p.npairs) + 1, single_owner)};
    std::vector<std::size_t> next(m.mult.size(), 0);
    const int never = std::max(m.never, 0);
    for (const placed_country& c : pl.countries) {
        const pass_item& it = m.items[static_cast<std::size_t>(c.item)];
        const auto cls = static_cast<std::size_t>(it.cls);
        const int country = p.classes[static_cast<std::size_t>(m.origin[cls])].members[next[cls]++];
        for (const int q : c.moving)
            own(f, country, q, true);
        for (const int q : c.stationary)
            own(f, country, q, false);
        if (it.ghost_m > 0)
            own(f, country, take_place(pl.free_m, (c.stationary[0] - never + m.n) % m.n), true);
        if (it.ghost_s > 0)
            own(f, country, take_place(pl.free_s, (c.moving[0] + never) % m.n), false);
    }
    for (std::size_t c = 0; c < p.countries.size(); ++c) {
        const std::vector<int>& need = p.countries[c];
        if (need[0] != 0 && need[1] != 0)
            continue;
        for (int k = 0; k < need[0]; ++k)
            own(f, static_cast<int>(c), take_place(pl.free_s, -1), false);
        for (int k = 0; k < need[1]; ++k)
            own(f, static_cast<int>(c), take_place(pl.free_m, -1), true);
    }
    return f.owner;
}

// Whether every country holds as many numbers of each group as it has pairs there.
bool holds_every_pair(const numbering_problem& p, const owner_table& owner)
{
    std::vector<std::vector<int>> held(p.countries.size(), std::vector<int>(p.groups.size(), 0));
    for (int k = 1; k <= p.npairs; ++k) {
        const int c = owner[static_cast<std::size_t>(k)];
        if (c != single_owner)
            ++held[static_cast<std::size_t>(c)]
                  [static_cast<std::size_t>(p.group_of[static_cast<std::size_t>(k)])];
    }
    return held == p.countries;
}

}  // namespace

pass_answer pass_cap(const numbering_problem& p, const table_rotation& t, int cap,
                     std::int64_t below, const pass_limits& limits, search_clock& clock)
{
    pass_answer answer;
    pass_model m;
    if (!make_model(p, t, cap, limits.shapes == pass_shapes::blocks, m))
        return answer;
    if (std::find(m.least.begin(), m.least.end(), no_shape) != m.least.end()) {
        answer.verdict = pass_verdict::none;
        return answer;
    }
    pass_run run;
    run.model = &m;
    run.below = below;
    run.most_states = limits.most_states;
    run.beam = limits.beam;
    run.threads = limits.threads;
    pass_layer layer = first_layer(m);
    for (int at = 0; at < m.n + m.wrap && !layer.keys.empty(); ++at) {
        layer = next_layer(run, layer, at);
        if (run.gave_up || time_is_up(clock))
            return answer;
    }
    answer.narrowed = run.narrowed;
    const std::int64_t last = final_state(m, layer);
    if (last < 0) {
        answer.verdict = pass_verdict::none;
        return answer;
    }
    answer.least_sum = layer.sums[static_cast<std::size_t>(last)];
    placement pl = replay(m, run.trail, static_cast<std::size_t>(last));
    answer.numbering = numbering_of(p, m, pl);
    const score got = numbering_score(p, answer.numbering);
    const bool kept =
        holds_every_pair(p, answer.numbering) && got.round <= cap && got.sum == answer.least_sum;
    answer.verdict = kept ? pass_verdict::found : pass_verdict::bound;
    return answer;
}
