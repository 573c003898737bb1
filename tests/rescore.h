// The score of a numbering worked out again from the schedule alone, pair by
// pair: plain and slow, so that the tests and the fuzz targets can hold the
// search's own bookkeeping to it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pairseat/numbering.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

// The latest round in which two compatriots meet, by the numbers they hold in
// numbering (entries 1..n), and the sum over the countries of those rounds'
// squares. The pairs `alone` (the byes) are nobody's compatriots.
inline score recomputed_score(const schedule& s, const roster& r,
                              const std::vector<pair*>& numbering,
                              const std::vector<const pair*>& alone = {})
{
    score total;
    const auto of = [&](int k, const country* own) {
        const pair* q = numbering[static_cast<std::size_t>(k)];
        return q->country == own && std::find(alone.begin(), alone.end(), q) == alone.end();
    };
    for (int c = 0; c < r.ncountries; ++c) {
        const country* own = &r.countries[c];
        std::int64_t latest = 0;
        for (int a = 1; a <= r.totalpairs; ++a) {
            if (!of(a, own))
                continue;
            for (int b = a + 1; b <= r.totalpairs; ++b)
                if (of(b, own))
                    latest = std::max<std::int64_t>(latest, play_in_round(s, a, b));
        }
        total = with_country(total, latest);
    }
    return total;
}
