/*
 * Checks how the text after a roster line's country is split into key=value tags, and how number
 * and bye are read from them. The tail under test and the line it belongs to are passed
 * separately, so refusals can be matched against one fixed line. Unknown keys only warn, through a
 * tag_warnings that the caller carries from line to line.
 */
#include "pairseat/roster_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fatal_matcher.h"

namespace {

constexpr line_ref line{3, "Ann,Bo,7,NOR<tail>"};

// Brackets and bars show blanks and empty values and fix the order, so ",x=" gives "[x|]" and a
// tail without tags gives an empty text.
std::string joined(const std::vector<roster_tag>& tags)
{
    std::string text;
    for (const roster_tag& t : tags)
        text += "[" + std::string(t.key) + "|" + std::string(t.value) + "]";
    return text;
}

}  // namespace

TEST(RosterTags, SplitsATailIntoKeysAndValuesAsTheyStand)
{
    struct {
        std::string tail, tags;
    } cases[] = {
        {"", ""},
        {",number=3", "[number|3]"},
        {",bye=yes,number=12", "[bye|yes][number|12]"},
        // Blanks belong to the key and the value; a value may hold '=' or be empty.
        {", club = A ,x=", "[ club | A ][x|]"},
        {",a=b=c", "[a|b=c]"},
        // Empty fields, the empty columns of a spreadsheet, are skipped.
        {",", ""},
        {",,number=1,,", "[number|1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(joined(split_tags(c.tail, line)), c.tags);
    }
}

// An empty key is refused although an empty value is not, and a field of one blank is not an empty
// field to be skipped.
TEST(RosterTags, RefusesAFieldThatIsNoKeyValuePairNamingTheLine)
{
    struct {
        std::string tail, field;
    } cases[] = {
        {",stationary", "stationary"}, {",=3", "=3"}, {",number=1,bye", "bye"}, {", ", " "},
        {",number 3", "number 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_FATAL(split_tags(c.tail, line),
                     "Pair 3 bad tag \"" + c.field + "\" (a tag is key=value): Ann,Bo,7,NOR<tail>");
    }
}

TEST(RosterTags, ReadsNumberAndByeAndWarnsOfEachUnknownKeyOnce)
{
    tag_warnings warnings;
    pair_tags read = read_pair_tags(",club=A,number=007,bye=yes,club=B", line, warnings);
    EXPECT_EQ(read.number, 7);
    EXPECT_TRUE(read.bye);
    // The warnings of the first line go in again, so club, already met there twice, gives no
    // second warning and only level adds a line.
    read = read_pair_tags(",bye=no,level=2,club=C", {5, "second line"}, warnings);
    EXPECT_EQ(read.number, no_number);
    EXPECT_FALSE(read.bye);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{
                                  "unknown tag \"club\", kept as it stands: Ann,Bo,7,NOR<tail>",
                                  "unknown tag \"level\", kept as it stands: second line"}));
    // A number too large for any field is still a whole number, refused by its group.
    EXPECT_GT(read_pair_tags(",number=99999999999999999999", line, warnings).number, 1 << 30);
    EXPECT_EQ(read_pair_tags(",number=0", line, warnings).number, 0);
}

// A sign, a blank or a trailing letter spoils a number, and bye is case-sensitive. A known tag
// given twice is refused even when both values agree, unlike the repeated club above.
TEST(RosterTags, RefusesAKnownTagItCannotRead)
{
    struct {
        std::string tail, message;
    } cases[] = {
        {",number=", "bad number= (a whole number)"},
        {",number=-3", "bad number=-3 (a whole number)"},
        {",number= 3", "bad number= 3 (a whole number)"},
        {",number=3a", "bad number=3a (a whole number)"},
        {",bye=maybe", "bad bye=maybe (yes or no)"},
        {",bye=Yes", "bad bye=Yes (yes or no)"},
        {",number=3,bye=yes,number=3", "tag number twice"},
        {",bye=no,bye=yes", "tag bye twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        tag_warnings warnings;
        EXPECT_FATAL(read_pair_tags(c.tail, line, warnings),
                     "Pair 3 " + c.message + ": Ann,Bo,7,NOR<tail>");
    }
}
