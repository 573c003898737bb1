#!/usr/bin/env bash
# tsan_pairopt.sh BIN ROOT: pairopt with four jobs, built with the thread sanitizer,
# on small round robins and two-group fields, a few seconds each. A run must end with
# status 0, the whole roster written and its final line; any report of the sanitizer
# fails it (TSAN_OPTIONS asks for exit status 66 at the first).
set -u
bin=$1 root=$2
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# pairopt --jobs 4 on the field of make-field SEED GROUPS SIZES, with a time limit
# of SECONDS (default 3), or of 60 s and SIGINT after 1.5 s when INTERRUPT is set:
# status 0, every pair written, the final line FINAL, and no report of the sanitizer.
run() {
    local spec=$1 final=$2 seconds=${3:-3} seed groups sizes pairs status written
    read -r seed groups sizes <<<"$spec"
    "$root/bench/make-field" --bin "$bin" "$seed" "$groups" "$sizes" >"$tmp/field"
    pairs=$(grep -c ',Country ' "$tmp/field")
    if [ -n "${INTERRUPT:-}" ]; then
        "$bin/pairopt" --jobs 4 --time 60 <"$tmp/field" >"$tmp/out" 2>"$tmp/err" &
        sleep 1.5
        kill -INT $!
        wait $!
    else
        "$bin/pairopt" --jobs 4 --time "$seconds" <"$tmp/field" >"$tmp/out" 2>"$tmp/err"
    fi
    status=$?
    written=$(wc -l <"$tmp/out")
    if [ "$status" -ne 0 ] || [ "$written" -ne "$pairs" ] || grep -q ThreadSanitizer "$tmp/err" ||
        ! tail -n 1 "$tmp/err" | grep -Eq "^($final)"; then
        echo "FAILED: make-field $spec: status $status, $written of $pairs lines" >&2
        cat "$tmp/err" >&2
        failures=$((failures + 1))
    else
        echo "make-field $spec${INTERRUPT:+, interrupted}: $(tail -n 1 "$tmp/err")"
    fi
}

# Round robins of 16 and 24 pairs, two groups of 15, 16, 20 and 20 pairs, with
# countries that make the caps worth searching; the last is proven in more than
# 3 s under the sanitizer, so the time limit ends it, or the interrupt. Two groups
# of 100 take the passes over blocks and along the tables, which share a cap's
# work among the jobs.
for spec in "1 1 4x4" "2 1 3x5,3x3" "3 2 6x5" "5 2 2x8,3x4,3,1" "6 2 5x8" "4 2 4x10"; do
    run "$spec" 'Optimal score|Time limit reached'
done
INTERRUPT=1 run "4 2 4x10" 'Interrupted'
run "10 2 8x17,4x16" 'Optimal score|Time limit reached' 6
exit $((failures > 0))
