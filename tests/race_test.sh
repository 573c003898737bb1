#!/usr/bin/env bash
# shellcheck disable=SC2317 # the checks call their helpers through check
# race_test.sh BIN ROOT: the race's fields and its table. A field must be the same
# from the same seed, hold the countries asked for, and be an input pairseat takes;
# the table of the fixture logs in tests/data/race must come out as written there.
set -u
bin=$1 root=$2
failures=0

check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

field() { "$root/bench/make-field" --bin "$bin" "$@"; }
differs() { ! cmp -s "$1" "$2"; }
refused() {
    field "$@" >/dev/null 2>&1
    [ $? -eq 2 ]
}
# How many countries of each size: "PAIRS COUNTRY" lines.
country_sizes() { grep -o 'Country [0-9]*$' "$1" | sort | uniq -c | awk '{ print $1, $3 }'; }
numbered_lines() { "$bin/pairseat" <"$1" 2>/dev/null | grep -c Country; }
# Whether every club of FILE lies within one country and holds MIN to MAX pairs.
clubs_fit() {
    awk -F , -v lo="$2" -v hi="$3" '/,club=/ {
            if ($5 in country && country[$5] != $4) bad = 1
            country[$5] = $4; size[$5]++
        }
        END { for (c in size) if (size[c] < lo || size[c] > hi) bad = 1; exit bad || !length(size) }' "$1"
}
club_count() { grep -o 'club=.*' "$1" | sort -u | wc -l; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Two groups of 7: tworota's header, then 14 roster lines of four countries.
field 5 2 3x4,2 >"$tmp/five"
check "same seed, same field" cmp -s "$tmp/five" <(field 5 2 3x4,2)
check "another seed, another order" differs "$tmp/five" <(field 6 2 3x4,2)
check "the schedule of two groups of 7" cmp -s <(head -5 "$tmp/five") <(printf '7\n7\n2\n7\n7\n')
check "countries of 4, 4, 4 and 2" cmp -s <(country_sizes "$tmp/five") <(printf '4 0\n4 1\n4 2\n2 3\n')
check "pairseat numbers the field" [ "$(numbered_lines "$tmp/five")" = 14 ]

# The same field as it has always been made, which the figures of earlier runs
# were measured on.
check "the field of seed 25 as before" [ "$(field 25 2 3x12,4x8,6x5,4x3,3x2,4x1 | cksum)" = "3814410344 26388" ]

# Clubs inside the countries: the same field with a tag more on each line.
field --clubs 2-4 5 2 3x4,2 >"$tmp/clubs"
check "the clubs leave the field as it was" cmp -s "$tmp/five" <(sed 's/,club=.*//' "$tmp/clubs")
check "same seed, same clubs" cmp -s "$tmp/clubs" <(field --clubs 2-4 5 2 3x4,2)
check "each club within one country, of 2 to 4 pairs" clubs_fit "$tmp/clubs" 2 4
field --clubs 3x1-4 7 1 3x6,4 >"$tmp/three"
check "three clubs in each country" [ "$(club_count "$tmp/three")" = 12 ]
check "clubs of 1 to 4 pairs" clubs_fit "$tmp/three" 1 4

# A round robin: fullrota's header.
check "a round robin of 10" cmp -s <(field 1 1 5x2 | head -4) <(printf '9\n5\n1\n10\n')

# Refused: an odd number of pairs, a third group, sizes or a seed that do not parse.
check "an odd round robin is refused" refused 1 1 3x3
check "three groups are refused" refused 1 3 4x2
check "sizes of another shape are refused" refused 1 1 4y2
check "a seed of letters is refused" refused x 1 4
check "a country that no split fits is refused" refused --clubs 3-4 1 1 5,3
check "too few pairs for K clubs are refused" refused --clubs 3x2-4 1 1 4
check "clubs of another shape are refused" refused --clubs 4-2 1 1 4

data=$root/tests/data/race
check "the table of the fixture races" cmp -s "$data/table.txt" \
    <("$root/bench/race" --table "$data/a" "$data/b" "$data/c")

[ $failures -eq 0 ] && echo "race: all checks passed"
exit $((failures > 0))
