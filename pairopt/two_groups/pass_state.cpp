// The key of a state of the pass, written into and read from bytes.
#include "pairopt/two_groups/pass_state.h"

#include <tuple>

namespace {

// All four fields count, so only identical countries tie and the sort, though not stable, gives
// one byte order.
bool before(const open_country& x, const open_country& y)
{
    return std::tie(x.item, x.age, x.moving, x.stationary) <
           std::tie(y.item, y.age, y.moving, y.stationary);
}

void put(pass_key& key, std::uint8_t byte) { key.bytes[key.size++] = byte; }

// A number of up to 16 bits, low byte first.
void put_pair(pass_key& key, int v)
{
    // 300 becomes 44, then 1.
    put(key, static_cast<std::uint8_t>(v & 0xff));
    put(key, static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

void make_key(pass_state& st, pass_key& key)
{
    // Sorting also puts equal countries side by side, as may_take needs to skip repeats by looking
    // at the neighbour alone.
    std::sort(st.open.begin(), st.open.end(), before);
    std::sort(st.ghost_places.begin(), st.ghost_places.end());
    key.size = 0;
    for (const std::uint8_t l : st.left)
        put(key, l);
    put_pair(key, st.ghost_m);
    put_pair(key, st.ghost_s);
    for (const std::uint8_t k : st.kept)
        put(key, k);
    // The ghost places need a count, as open countries follow them; those run to the key's end and
    // need none.
    put(key, static_cast<std::uint8_t>(st.ghost_places.size()));
    for (const int g : st.ghost_places)
        put_pair(key, g);
    for (const open_country& o : st.open)
        for (const std::uint8_t b : {o.item, o.age, o.moving, o.stationary})
            put(key, b);
}

pass_state read_key(std::string_view key, std::size_t classes, std::size_t kept)
{
    pass_state st;
    // Unsigned, since a plain char may be signed and turn bytes above 127 negative.
    const auto* b = reinterpret_cast<const std::uint8_t*>(key.data());
    st.left.assign(b, b + classes);
    b += classes;
    st.ghost_m = b[0] | b[1] << 8;
    st.ghost_s = b[2] | b[3] << 8;
    b += 4;
    st.kept.assign(b, b + kept);
    b += kept;
    const std::size_t ghosts = *b++;
    for (std::size_t g = 0; g < ghosts; ++g, b += 2)
        st.ghost_places.push_back(static_cast<std::uint16_t>(b[0] | b[1] << 8));
    // The 5 is four bytes of ghost counts and the count byte: with 3 classes, 2 kept bytes and 1
    // ghost place, countries start at 12, so 20 bytes hold two.
    for (std::size_t i = classes + 5 + kept + 2 * ghosts; i < key.size(); i += 4, b += 4)
        st.open.push_back({b[0], b[1], b[2], b[3]});
    return st;
}

bool kept_bit(const pass_state& st, int bit)
{
    // The stationary place of table 5 is bit 11: byte 1, bit 3.
    return ((st.kept[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1) != 0;
}

void flip_bit(pass_state& st, int bit)
{
    // One toggle both keeps a place and releases it once taken, so callers must know the bit's
    // value first.
    st.kept[static_cast<std::size_t>(bit / 8)] ^= static_cast<std::uint8_t>(1 << (bit % 8));
}
