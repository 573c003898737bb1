#!/bin/bash
# The printable sheets as a person gets them: pairsheet --html is printed to PDF
# by headless Chromium, on A4 and on Letter, and the PDF is read back as text.
# Every card must be whole on one page, every block of a round list too (so no
# row is cut by a page break), each part must start a page with its heading and
# its first block, the title must head every page, and every player must stand
# in the list by name with the right pair number, seat and first table; texts
# from the roster must come out as text, never as markup.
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

fail() { echo "FAIL: $*" >&2; exit 1; }

# Prints the HTML file $1 to the PDF file $2 on the paper $3 (letter or A4),
# whichever the browser would choose by itself, and reads it back as text: $2.txt
# in reading order, $2.layout with the lines as they stand on the page.
print_pdf() {
    local html=$1 pdf=$2 paper=$3
    sed "s/^@page { margin: /@page { size: $paper; margin: /" "$html" >"$pdf.html"
    grep -q "^@page { size: $paper;" "$pdf.html" || fail "no @page rule to set the paper in $html"
    local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
                 --disable-component-update --disable-sync --no-pdf-header-footer
                 --user-data-dir="$work/profile-$RANDOM$RANDOM")
    [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
    local start=$SECONDS
    timeout 400 chromium "${flags[@]}" --print-to-pdf="$pdf" "file://$pdf.html" >"$pdf.log" 2>&1 \
        || { cat "$pdf.log" >&2; fail "chromium could not print $html"; }
    pdfinfo "$pdf" | grep -q "pts ($paper)" || fail "$pdf was not printed on $paper"
    pdftotext "$pdf" "$pdf.txt"
    pdftotext -layout "$pdf" "$pdf.layout"
    echo "$(basename "$pdf"): $(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }') pages, printed in $((SECONDS - start)) s"
}

# Prints $1 on both papers at once, as $1.letter.pdf and $1.A4.pdf.
print_both() {
    print_pdf "$1" "$1.letter.pdf" letter & local letter=$!
    print_pdf "$1" "$1.A4.pdf" A4 & local a4=$!
    wait $letter && wait $a4
}

# The blocks called "$2 N" or "$2 N, continued" and closed by "$3 N of M" in the
# text $1, pages apart by form feeds: each block's head and foot on one page, so
# that no block and no row of it is cut; N running from 1 to the count $4, page
# by page in number order. With $5 = whole, all the blocks of N stand on one
# page: a card that is whole.
check_blocks() {
    awk -v head="$2" -v foot="$3" -v count="$4" -v whole="$5" '
        BEGIN { RS = "\f"; FS = "\n"; bad = 0 }
        {
            for (i = 1; i <= NF; i++) {
                if ($i ~ ("^" head " [0-9]+(, continued)?$")) {
                    split(substr($i, length(head) + 2), w, ",")
                    n = w[1] + 0
                    if (!(n in first_page))
                        first_page[n] = NR
                    open[n, NR]++
                    if (whole == "whole" && first_page[n] != NR) {
                        print head " " n " runs from page " first_page[n] " to page " NR; bad = 1
                    }
                } else if ($i ~ ("^" foot " [0-9]+ of " count "$")) {
                    split(substr($i, length(foot) + 2), w, " ")
                    open[w[1] + 0, NR]--
                }
            }
        }
        END {
            for (key in open)
                if (open[key] != 0) {
                    split(key, k, SUBSEP)
                    print head " " k[1] " has a block cut by the break after page " k[2]; bad = 1
                }
            for (n = 1; n <= count; n++)
                if (!(n in first_page)) { print head " " n " is missing"; bad = 1 }
                else if (n > 1 && first_page[n] < first_page[n - 1]) {
                    print head " " n " comes before " head " " n - 1; bad = 1
                }
            exit bad
        }' "$1" || fail "$2 blocks of $6"
}

# Every page starts with the title $2.
check_title() {
    awk -v title="$2" 'BEGIN { RS = "\f"; FS = "\n"; bad = 0 }
        NF > 0 && $1 != title { print "page " NR " starts with: " $1; bad = 1 }
        END { exit bad }' "$1" || fail "the title does not head every page of $3"
}

# Each part "$2" starts a page, right under the title $4 when there is one, and
# on that page stands the line $3 of its first block.
check_part() {
    awk -v part="$2" -v first="$3" -v title="$4" '
        BEGIN { RS = "\f"; FS = "\n" }
        {
            top = (title != "" && $1 == title) ? 3 : 1
            if ($top != part) next
            started = 1
            for (i = top; i <= NF; i++) if ($i == first) kept = 1
        }
        END {
            if (!started) print part " does not start a page"
            else if (!kept) print part " stands on a page without " first
            exit !(started && kept)
        }' "$1" || fail "the part $2 of $5"
}

# The names of pair N stand on the page of its card.
check_card_names() {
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

# Every player of the numbered roster $2 in the list by name, the layout text
# $1: the name, then the pair number, the seat (North-South for the first $3
# pairs, East-West for the rest, none when $3 is 0) and the table of round 1
# of the schedule $4.
check_name_list() {
    # The pages of the list: those before the next part.
    awk 'BEGIN { RS = "\f" } /(^|\n) *(Round lists|Table cards|Pair cards) *(\n|$)/ { exit } { print }' \
        "$1" >"$1.names"
    awk -v split_at="$3" '
        FNR == NR { if (FNR == 3) header = 3 + $1
                    if (FNR == header + 1) for (i = 1; i <= NF; i++) table[$i] = int((i + 1) / 2)
                    next }
        FILENAME == ARGV[2] { split($0, f, ","); pair++; want[f[1]] = pair; want[f[2]] = pair; next }
        {
            for (name in want) {
                at = index($0, name)
                while (at > 0) {
                    rest = substr($0, at + length(name))
                    if (rest ~ /^ +[0-9]+ /) {
                        split(rest, w, " ")
                        seat = split_at == 0 ? "" : (want[name] <= split_at ? "N-S" : "E-W")
                        got = seat == "" ? w[1] " " w[2] : w[1] " " w[2] " " w[3]
                        ok = seat == "" ? want[name] " " table[want[name]] : want[name] " " seat " " table[want[name]]
                        if (got == ok) found[name] = 1
                        else { print name ": " got " where " ok " belongs"; bad = 1 }
                    }
                    next_at = index(substr($0, at + 1), name)
                    at = next_at > 0 ? at + next_at : 0
                }
            }
        }
        END {
            for (name in want) if (!(name in found)) { print name " is not in the list"; bad = 1 }
            exit bad
        }' "$4" "$2" "$1.names" || fail "the list by name of $5"
}

# On a two-group movement each pair card names its seat: North-South for the
# first $2 pairs of $3.
check_seats() {
    awk -v split_at="$2" -v count="$3" '
        { for (k = 1; k <= count; k++) {
              seat = k <= split_at ? "North-South" : "East-West"
              if ($0 ~ ("(^| )Pair " k " +" seat "( |$)")) seen[k] = 1 } }
        END { for (k = 1; k <= count; k++) if (!(k in seen)) { print "pair " k " without its seat"; bad = 1 }
              exit bad }' "$1" || fail "the seats of $4"
}

# Realistic rosters: accents, apostrophes, hyphens, names of several words.
roster_of() {
    awk -v n="$1" 'BEGIN {
        split("Siobhán Søren Zoë Renée Jürgen Ágnes Chloé Dónal Márta Łukasz Inès Bjørn Seán Ærin Françoise José Ołga Noël Åsa Göran Mairéad Héctor Dagný Ciarán", f, " ")
        split("O'\''Brien|Ó Dálaigh|Nørgaard|Müller-Lüdenscheidt|D'\''Arcy|Lefèvre|Kovács|Ní Bhriain|Sánchez|Wójcik|Þórsdóttir|Ålund|MacGiolla Phádraig|Dvořák|Čapek|Ødegård|Gonçalves|d'\''Estaing|Šimić|Björnsson|Ibáñez|Kærgaard|Zoltán-Nagy|Fernández|O'\''Connell-Hüber", s, "|")
        split("Éire Danmark Deutschland France Magyarország Polska Ísland Sverige España Česko Norge Österreich", c, " ")
        for (i = 0; i < n; i++) {
            a = 2 * i; b = a + 1
            printf "%s %s,%s %s,%d,%s\n", f[a % 24 + 1], s[a % 25 + 1], f[b % 24 + 1], s[b % 25 + 1], 100 + i, c[(i * 5) % 12 + 1]
        }
    }'
}

# The walk-through: two groups of 12, 11 rounds, and its numbered roster; no title.
"$bin/tworota" 12 >"$work/walk.sched"
cat "$work/walk.sched" "$root/examples/numbered24.txt" | "$bin/pairsheet" --html >"$work/walk.html"
print_both "$work/walk.html"
for paper in letter A4; do
    text=$work/walk.html.$paper.pdf.txt
    check_blocks "$text" "Table" "Table card" 12 whole "the walk-through on $paper"
    check_blocks "$text" "Pair" "Pair card" 24 whole "the walk-through on $paper"
    check_blocks "$text" "Round" "Round" 11 blocks "the walk-through on $paper"
    check_card_names "$text" "$root/examples/numbered24.txt"
    check_part "$text" "Players by name" "Name" "" "the walk-through on $paper"
    check_part "$text" "Round lists" "Round 1" "" "the walk-through on $paper"
    check_part "$text" "Table cards" "Table 1" "" "the walk-through on $paper"
    check_part "$text" "Pair cards" "Pair 1" "" "the walk-through on $paper"
    check_name_list "$work/walk.html.$paper.pdf.layout" "$root/examples/numbered24.txt" 12 \
        "$work/walk.sched" "the walk-through on $paper"
done

# A real event: two groups of 60 (59 rounds) on at most 180 pages, and two
# groups of 100 (99 rounds), whose cards take two blocks side by side.
title="Spring Pairs — Cork, 14 March 2027 · Siobhán's session"
for size in 60 100; do
    pairs=$((2 * size))
    event=$work/event$size
    "$bin/tworota" $size >"$event.sched"
    roster_of $pairs >"$event.roster"
    cat "$event.sched" "$event.roster" | "$bin/pairsheet" --html --title "$title" >"$event.html"
    print_both "$event.html"
    for paper in letter A4; do
        pdf=$event.html.$paper.pdf
        what="two groups of $size on $paper"
        check_title "$pdf.txt" "$title" "$what"
        check_blocks "$pdf.txt" "Table" "Table card" $size whole "$what"
        check_blocks "$pdf.txt" "Pair" "Pair card" $pairs whole "$what"
        check_blocks "$pdf.txt" "Round" "Round" $((size - 1)) blocks "$what"
        check_part "$pdf.txt" "Players by name" "Name" "$title" "$what"
        check_part "$pdf.txt" "Round lists" "Round 1" "$title" "$what"
        check_part "$pdf.txt" "Table cards" "Table 1" "$title" "$what"
        check_part "$pdf.txt" "Pair cards" "Pair 1" "$title" "$what"
        check_name_list "$pdf.layout" "$event.roster" $size "$event.sched" "$what"
        check_seats "$pdf.layout" $size $pairs "$what"
        if [ $size = 60 ]; then
            pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
            [ "$pages" -le 180 ] || fail "two groups of 60 take $pages pages on $paper, more than 180"
        fi
    done
done

# Markup, references, quotes and letters beyond ASCII in the roster stay text.
"$bin/pairsheet" --html --pairs <"$root/tests/data/sheets-escapes.txt" >"$work/escapes.html"
print_pdf "$work/escapes.html" "$work/escapes.pdf" A4
tail -n 4 "$root/tests/data/sheets-escapes.txt" >"$work/escapes-roster.txt"
check_blocks "$work/escapes.pdf.txt" "Pair" "Pair card" 4 whole "the roster of markup"
check_card_names "$work/escapes.pdf.txt" "$work/escapes-roster.txt"
grep -q "<script>" "$work/escapes.html" && fail "a roster text became a script element"
echo "ok: every card and block whole, every part with its first block, the title on every page, every player listed, on Letter and A4; roster texts printed as text"
