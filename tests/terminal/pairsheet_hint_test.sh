#!/bin/bash
# pairsheet started at a prompt: standard input is a terminal (a pty made by
# script), so one line on standard error says what is read and how to end it;
# Ctrl-D ends the input and the sheets follow.
#
# Usage: pairsheet_hint_test.sh PAIRSHEET_DIR SOURCE_DIR
set -euo pipefail
bin=$1 root=$2
if ! "$root/scripts/need-package" bsdutils /usr/bin/script "script, to run a program on a pty"; then
    [ "$(id -u)" = 0 ] && exit 1
    exit 77
fi

# Types $2 on the terminal of "pairsheet $1", then Ctrl-D; prints what the terminal shows.
at_terminal() {
    { printf '%b' "$2"; sleep 1; printf '\004'; } |
        timeout 20 script -qec "$bin/pairsheet $1" /dev/null | tr -d '\r'
}

fail() { echo "FAIL: $*" >&2; exit 1; }

shown=$(at_terminal "" '1 1 1 2\n1 2\nAnn,Bo,1,X\nCy,Di,2,Y\n')
grep -q -x "pairsheet: reading a meeting schedule and a numbered roster from the terminal; end it with Ctrl-D" <<<"$shown" \
    || fail "no hint for the sheets: $shown"
grep -q -x "Table 1: 1 Ann & Bo (X) against 2 Cy & Di (Y)" <<<"$shown" || fail "no round list after Ctrl-D: $shown"

shown=$(at_terminal --check '1 1 1 2\n1 2\n')
grep -q -x "pairsheet: reading a meeting schedule from the terminal; end it with Ctrl-D" <<<"$shown" \
    || fail "no hint for --check: $shown"
grep -q "^Nothing unusual" <<<"$shown" || fail "no verdict after Ctrl-D: $shown"
echo "ok: the hint at a terminal, the sheets after Ctrl-D"
