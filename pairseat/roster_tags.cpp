/*
 * Turns the text after a roster line's country into the settings of its known tags. read_pair_tags
 * has split_tags cut the whole tail first, then takes the tags in line order: unknown keys go to
 * the caller's tag_warnings, known ones pass a duplicate check and reach read_known. The tags are
 * views into the tail, whose bytes must outlive them; the warnings hold copies.
 */
#include "pairseat/roster_tags.h"

#include <algorithm>

#include "common/subr.h"

namespace {

[[noreturn]] void bad_line(line_ref line, const std::string& what)
{
    error("Pair " + std::to_string(line.position) + " " + what + ": " + std::string(line.text));
}

bool is_known(std::string_view key)
{
    return std::find(known_tag_keys.begin(), known_tag_keys.end(), key) != known_tag_keys.end();
}

// A whole number in digits alone, held at a value beyond any pair number; -1
// when the text is anything else.
std::int64_t whole_number(std::string_view text)
{
    constexpr std::int64_t beyond = std::int64_t{1} << 40;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    std::int64_t value = 0;
    // Capping at each digit keeps the next multiplication by ten inside 64 bits, however long the
    // text.
    for (char c : text)
        value = std::min(beyond, value * 10 + (c - '0'));
    return value;
}

void note_unknown(std::string_view key, line_ref line, tag_warnings& warnings)
{
    if (std::find(warnings.keys.begin(), warnings.keys.end(), key) != warnings.keys.end())
        return;
    warnings.keys.emplace_back(key);
    warnings.lines.push_back("unknown tag \"" + std::string(key) +
                             "\", kept as it stands: " + std::string(line.text));
}

// A key other than number is read as bye, so a key added to known_tag_keys needs its own branch
// here.
void read_known(const roster_tag& tag, line_ref line, pair_tags& read)
{
    const std::string shown = std::string(tag.key) + "=" + std::string(tag.value);
    if (tag.key == "number") {
        read.number = whole_number(tag.value);
        if (read.number < 0)
            bad_line(line, "bad " + shown + " (a whole number)");
        return;
    }
    if (tag.value != "yes" && tag.value != "no")
        bad_line(line, "bad " + shown + " (yes or no)");
    read.bye = tag.value == "yes";
}

}  // namespace

std::vector<roster_tag> split_tags(std::string_view tail, line_ref line)
{
    std::vector<roster_tag> tags;
    // pos stands on the comma before a field: in ",number=3,,bye=yes" it goes 0, 9, 10, giving
    // "number=3", an empty field and "bye=yes".
    for (std::size_t pos = 0; pos < tail.size();) {
        const std::size_t comma = tail.find(',', pos + 1);
        const std::size_t end = comma == std::string_view::npos ? tail.size() : comma;
        const std::string_view field = tail.substr(pos + 1, end - pos - 1);
        pos = end;
        if (field.empty())
            continue;
        const std::size_t equals = field.find('=');
        // "x=" passes with an empty value, and "a=b=c" gives key a and value "b=c".
        if (equals == std::string_view::npos || equals == 0)
            bad_line(line, "bad tag \"" + std::string(field) + "\" (a tag is key=value)");
        tags.push_back({field.substr(0, equals), field.substr(equals + 1)});
    }
    return tags;
}

pair_tags read_pair_tags(std::string_view tail, line_ref line, tag_warnings& warnings)
{
    pair_tags read;
    const std::vector<roster_tag> tags = split_tags(tail, line);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!is_known(tags[i].key)) {
            note_unknown(tags[i].key, line, warnings);
            continue;
        }
        const auto same = [&](const roster_tag& t) { return t.key == tags[i].key; };
        // Only known keys get this far, so an unknown key may repeat within a line.
        if (std::any_of(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(i), same))
            bad_line(line, "tag " + std::string(tags[i].key) + " twice");
        read_known(tags[i], line, read);
    }
    return read;
}
