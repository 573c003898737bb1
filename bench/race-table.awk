# The table of one field's race, from its "about" file and the stamped logs of
# its runs: seat1..3 (pairseat), opt1..3 (pairopt), jobs1 and jobs8 (pairopt
# --jobs 1 and --jobs 8, when it has that option). Each log starts with
# "#start T"; every other line is "T LINE", T the moment the line arrived.
# Its bound at a moment is that of the latest of its Lower bound lines (the start
# line, "Lower bound R/S after T seconds" when raised) or of its final line.
# A score is "round/sum"; lower is better, by round and then by sum. Every figure
# of a program is the median over its three runs, a run without it counting as worst.

FILENAME ~ /about$/ { about[$1] = substr($0, length($1) + 2); next }

FNR == 1 {
    run = FILENAME
    sub(/.*\//, "", run)
    sub(/\.log$/, "", run)
    start[run] = $2
    events[run] = 0
    next
}

{ at = $1 - start[run]; $1 = "" ; line = substr($0, 2) }

line ~ /^At try / { found(run, at, $6) }
line ~ /^Found best possibility / { found(run, at, $NF) }
line ~ /^Score .* after / { found(run, at, $3) }
line ~ /^Lower bound [0-9]+\/[0-9]+$/ { bound_start[run] = $4; start_at[run] = at; proved(run, at, $4) }
line ~ /^Lower bound .* after / { proved(run, at, $4) }
line ~ /^Optimal score / {
    found(run, at, $4)
    final_line(run, at, $4, $4)
    proved(run, at, $4)
    proven[run] = at
}
# The final line may end in a clause after the bound: the bound is the tenth field.
line ~ /^Time limit reached: / { found(run, at, $7); final_line(run, at, $7, $10); proved(run, at, clean($10)) }
line ~ /^Error: / { error[run] = line }
line ~ /^#status / { status[run] = $3 }

function clean(score) { sub(/,$/, "", score); return score }

function final_line(r, t, best, bound) {
    final_best[r] = clean(best)
    bound_final[r] = clean(bound)
    final_at[r] = t
}

# A better numbering of RUN, AT seconds after its start.
function found(r, t, score,    n) {
    n = ++events[r]
    event_at[r, n] = t
    event_score[r, n] = clean(score)
}

# A bound of RUN, AT seconds after its start: the start line, a raised bound, the final line.
function proved(r, t, bound,    n) {
    n = ++bounds[r]
    bound_at[r, n] = t
    bound_score[r, n] = clean(bound)
}

# The bound of RUN at T seconds, its latest line's: "" when it had none yet.
function bound_by(r, t,    i, b) {
    b = ""
    for (i = 1; i <= bounds[r]; i++)
        if (bound_at[r, i] <= t) b = bound_score[r, i]
    return b
}

function median_bound(prefix, t,    v, k) {
    for (k = 1; k <= 3; k++) v[k] = bound_by(prefix k, t)
    return median(v, 3)
}

# Whether score A is better than score B; "" (none yet) is worse than any.
function better(a, b,    ra, rb) {
    if (a == "" || b == "") return a != "" && b == ""
    split(a, ra, "/")
    split(b, rb, "/")
    if (ra[1] + 0 != rb[1] + 0) return ra[1] + 0 < rb[1] + 0
    return ra[2] + 0 < rb[2] + 0
}

# The best score of RUN up to T seconds, "" when it had none yet.
function best_at(r, t,    i, best) {
    best = ""
    for (i = 1; i <= events[r]; i++)
        if (event_at[r, i] <= t && better(event_score[r, i], best)) best = event_score[r, i]
    return best
}

# The median of the N scores in V[1..N], sorted in place ("" counts as worst).
function median(v, n,    i, j, x) {
    for (i = 2; i <= n; i++) {
        x = v[i]
        for (j = i - 1; j >= 1 && better(x, v[j]); j--) v[j + 1] = v[j]
        v[j + 1] = x
    }
    return v[int((n + 1) / 2)]
}

# The median over runs PREFIX1..3 of the score that ARR holds for each run.
function median_of(prefix, arr,    v, k) {
    for (k = 1; k <= 3; k++) v[k] = ((prefix k) in arr) ? arr[prefix k] : ""
    return median(v, 3)
}

function median_best(prefix, t,    v, k) {
    for (k = 1; k <= 3; k++) v[k] = best_at(prefix k, t)
    return median(v, 3)
}

function shown(score) { return score == "" ? "-" : score }

# The median over runs PREFIX1..3 of the seconds in ARR; a run without counts as latest.
function median_seconds(prefix, arr,    v, k, i, j, x) {
    for (k = 1; k <= 3; k++) v[k] = ((prefix k) in arr) ? arr[prefix k] : -1
    for (i = 2; i <= 3; i++)
        for (j = i; j > 1 && (v[j - 1] < 0 || (v[j] >= 0 && v[j] < v[j - 1])); j--) {
            x = v[j]; v[j] = v[j - 1]; v[j - 1] = x
        }
    return v[2] < 0 ? "" : sprintf(" after %.1f s", v[2])
}

# The first moment at which RUN reached SCORE or better, -1 if it never did.
function reached(r, score,    i) {
    for (i = 1; i <= events[r]; i++)
        if (!better(score, event_score[r, i])) return event_at[r, i]
    return -1
}

function speed_up(    f1, f8, target, t1, t8) {
    if (about["jobs"] != "measured") {
        print "  pairopt --jobs: the option is missing, so no speed-up is measured"
        return
    }
    if (("jobs1" in proven) && ("jobs8" in proven)) {
        printf "  pairopt --jobs 1 -> 8: speed-up %.2f, proven in %.1f s and %.1f s\n",
               proven["jobs1"] / proven["jobs8"], proven["jobs1"], proven["jobs8"]
        return
    }
    f1 = best_at("jobs1", about["horizon"] + 60)
    f8 = best_at("jobs8", about["horizon"] + 60)
    if (f1 == "" || f8 == "") {
        print "  pairopt --jobs 1 -> 8: no numbering from " (f1 == "" ? "--jobs 1" : "--jobs 8")
        return
    }
    target = better(f1, f8) ? f8 : f1
    t1 = reached("jobs1", target)
    t8 = reached("jobs8", target)
    printf "  pairopt --jobs 1 -> 8: speed-up %.2f to reach %s (%.1f s and %.1f s); best %s and %s\n",
           t1 / (t8 > 0.001 ? t8 : 0.001), target, t1, t8, f1, f8
}

# Runs that stopped otherwise than expected: an error, a kill, a crash.
function odd_ends(    i, r, runs, expected) {
    split("seat1 seat2 seat3 opt1 opt2 opt3 jobs1 jobs8", runs, " ")
    for (i = 1; i <= 8; i++) {
        r = runs[i]
        if (!(r in status)) continue
        expected = r ~ /^seat/ ? "^(0|124)$" : "^0$"
        if (r in error) print "  " r ": " error[r]
        else if (status[r] == 124 && r !~ /^seat/) print "  " r ": killed 30 s after its time limit"
        else if (status[r] !~ expected) print "  " r ": exit status " status[r]
    }
}

END {
    horizon = about["horizon"] + 0
    n = split("1 3 10 30 60", moment, " ")
    while (n > 0 && moment[n] > horizon) n--
    if (moment[n] != horizon) moment[++n] = horizon

    printf "%s: %s (3 runs each, %d s%s)\n", about["field"], about["about"], horizon,
           ("load" in about) ? ", load " about["load"] " at the start" : ""
    head = sprintf("  %-10s", "median")
    seat = sprintf("  %-10s", "pairseat")
    opt = sprintf("  %-10s", "pairopt")
    bound = sprintf("  %-10s", "its bound")
    behind = ""
    for (i = 1; i <= n; i++) {
        s = median_best("seat", moment[i])
        o = median_best("opt", moment[i])
        head = head sprintf(" %15s", moment[i] " s")
        seat = seat sprintf(" %15s", shown(s))
        opt = opt sprintf(" %15s", shown(o))
        bound = bound sprintf(" %15s", shown(median_bound("opt", moment[i])))
        if (better(s, o)) behind = behind (behind == "" ? "" : ", ") moment[i] " s"
    }
    print head
    print seat
    print opt
    print bound

    printf "  pairopt start line%s: bound %s\n", median_seconds("opt", start_at),
           shown(median_of("opt", bound_start))
    proofs = ""
    for (k = 1; k <= 3; k++)
        if (("opt" k) in proven) proofs = proofs (proofs == "" ? "" : ", ") sprintf("%.1f s", proven["opt" k])
    printf "  pairopt final line%s: best %s, bound %s; proven %s\n", median_seconds("opt", final_at),
           shown(median_of("opt", final_best)), shown(median_of("opt", bound_final)),
           proofs == "" ? "in no run" : "after " proofs
    print "  pairopt behind pairseat at: " (behind == "" ? "no moment" : behind)
    speed_up()
    odd_ends()
}
