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

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Two groups of 7: tworota's header, then 14 roster lines of four countries.
field 5 2 3x4,2 >"$tmp/five"
check "same seed, same field" cmp -s "$tmp/five" <(field 5 2 3x4,2)
check "another seed, another order" differs "$tmp/five" <(field 6 2 3x4,2)
check "the schedule of two groups of 7" cmp -s <(head -5 "$tmp/five") <(printf '7\n7\n2\n7\n7\n')
check "countries of 4, 4, 4 and 2" cmp -s <(country_sizes "$tmp/five") <(printf '4 0\n4 1\n4 2\n2 3\n')
check "pairseat numbers the field" [ "$(numbered_lines "$tmp/five")" = 14 ]

# A round robin: fullrota's header.
check "a round robin of 10" cmp -s <(field 1 1 5x2 | head -4) <(printf '9\n5\n1\n10\n')

# Refused: an odd number of pairs, a third group, sizes or a seed that do not parse.
check "an odd round robin is refused" refused 1 1 3x3
check "three groups are refused" refused 1 3 4x2
check "sizes of another shape are refused" refused 1 1 4y2
check "a seed of letters is refused" refused x 1 4

data=$root/tests/data/race
check "the table of the fixture races" cmp -s "$data/table.txt" \
    <("$root/bench/race" --table "$data/a" "$data/b" "$data/c")

[ $failures -eq 0 ] && echo "race: all checks passed"
exit $((failures > 0))
