#!/bin/bash
# The printable sheets as a person gets them: pairsheet --html is printed to PDF
# by headless Chromium, and the PDF is read back as text. Every table card and
# pair card must be there, in number order, each whole on one page, with its
# names; texts from the roster must come out as text, never as markup.
#
# Usage: sheets_pdf_test.sh PAIRSHEET_DIR SOURCE_DIR
set -euo pipefail
bin=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Test tools, installed by the project's set-up; without root they may be missing.
for need in "chromium /usr/bin/chromium the-Chromium-browser" \
            "poppler-utils /usr/bin/pdftotext the-PDF-tools-of-poppler"; do
    set -- $need
    if ! "$root/scripts/need-package" "$1" "$2" "${3//-/ }"; then
        [ "$(id -u)" = 0 ] && exit 1
        exit 77
    fi
done

# Prints the HTML file $1 to the PDF file $2.
print_pdf() {
    local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
                 --disable-component-update --disable-sync --no-pdf-header-footer
                 --user-data-dir="$work/profile-$RANDOM")
    [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
    timeout 120 chromium "${flags[@]}" --print-to-pdf="$2" "file://$1" >"$work/chromium.log" 2>&1 \
        || { cat "$work/chromium.log" >&2; echo "chromium could not print $1" >&2; exit 1; }
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Checks the cards called "$2 N" and closed by "$3 N of M" in the text $1, pages
# apart by form feeds: each card's head and foot on one page, the heads in number
# order, 1 to the count $4, each once.
check_cards() {
    awk -v head="$2" -v foot="$3" -v count="$4" '
        BEGIN { RS = "\f"; FS = "\n"; expected = 1; bad = 0 }
        {
            for (i = 1; i <= NF; i++) {
                if ($i ~ ("^" head " [0-9]+$")) {
                    n = substr($i, length(head) + 2) + 0
                    if (n != expected) { print head " " n " where " head " " expected " belongs"; bad = 1 }
                    expected = n + 1
                    head_page[n] = NR
                } else if ($i ~ ("^" foot " [0-9]+ of " count "$")) {
                    split(substr($i, length(foot) + 2), w, " ")
                    foot_page[w[1] + 0] = NR
                }
            }
        }
        END {
            for (n = 1; n <= count; n++) {
                if (!(n in head_page) || !(n in foot_page)) { print head " " n " is missing"; bad = 1 }
                else if (head_page[n] != foot_page[n]) {
                    print head " " n " is split: page " head_page[n] " to page " foot_page[n]; bad = 1
                }
            }
            if (expected != count + 1) { print "the last " head " is " expected - 1 ", not " count; bad = 1 }
            exit bad
        }' "$1" || fail "$2 cards of $5"
}

# Each part of the document starts a page of its own.
check_parts() {
    local part
    for part in "Round lists" "Table cards" "Pair cards"; do
        awk -v part="$part" 'BEGIN { RS = "\f"; FS = "\n" } $1 == part { found = 1 } END { exit !found }' "$1" \
            || fail "$part do not start a page"
    done
}

# The names of pair N must stand on the page of its card.
check_names() {
    local text=$1 roster=$2 k=0 name1 name2 id country
    while IFS=, read -r name1 name2 id country; do
        k=$((k + 1))
        awk -v card="Pair $k" -v names="$name1 & $name2 ($country)" '
            BEGIN { RS = "\f"; FS = "\n" }
            { on = 0; named = 0
              for (i = 1; i <= NF; i++) { if ($i == card) on = 1; if ($i == names) named = 1 }
              if (on && named) found = 1 }
            END { exit !found }' "$text" || fail "the card of pair $k does not show: $name1 & $name2 ($country)"
    done <"$roster"
}

# The walk-through: two groups of 12, 11 rounds, and its numbered roster.
{ "$bin/tworota" 12; cat "$root/examples/numbered24.txt"; } | "$bin/pairsheet" --html >"$work/sheets.html"
print_pdf "$work/sheets.html" "$work/sheets.pdf"
pdftotext "$work/sheets.pdf" "$work/sheets.txt"
check_cards "$work/sheets.txt" "Table" "Table card" 12 "the walk-through"
check_cards "$work/sheets.txt" "Pair" "Pair card" 24 "the walk-through"
check_names "$work/sheets.txt" "$root/examples/numbered24.txt"
grep -q -x "Round 11" "$work/sheets.txt" || fail "the round list of round 11 is missing"
check_parts "$work/sheets.txt"

# The same document on both papers a director may have, whichever the browser
# would choose by itself.
for paper in letter A4; do
    sed "s/@page { margin: 12mm; }/@page { size: $paper; margin: 12mm; }/" "$work/sheets.html" >"$work/$paper.html"
    print_pdf "$work/$paper.html" "$work/$paper.pdf"
    pdfinfo "$work/$paper.pdf" | grep -q "pts ($paper)" || fail "the $paper copy was not printed on $paper"
    pdftotext "$work/$paper.pdf" "$work/$paper.txt"
    check_cards "$work/$paper.txt" "Table" "Table card" 12 "the walk-through on $paper"
    check_cards "$work/$paper.txt" "Pair" "Pair card" 24 "the walk-through on $paper"
    check_names "$work/$paper.txt" "$root/examples/numbered24.txt"
    check_parts "$work/$paper.txt"
done

# Markup, references, quotes and letters beyond ASCII in the roster stay text.
"$bin/pairsheet" --html --pairs <"$root/tests/data/sheets-escapes.txt" >"$work/escapes.html"
print_pdf "$work/escapes.html" "$work/escapes.pdf"
pdftotext "$work/escapes.pdf" "$work/escapes.txt"
tail -n 4 "$root/tests/data/sheets-escapes.txt" >"$work/escapes-roster.txt"
check_cards "$work/escapes.txt" "Pair" "Pair card" 4 "the roster of markup"
check_names "$work/escapes.txt" "$work/escapes-roster.txt"
grep -q "<script>" "$work/escapes.html" && fail "a roster text became a script element"
echo "ok: every card whole, in order, with its names, on Letter and A4; roster texts printed as text"
