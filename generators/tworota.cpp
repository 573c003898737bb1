#include "tworota.h"

#include "common/subr.h"

int two_group_size(std::string_view argument)
{
    return bound_check(decimal_value(argument), "group size", 4, 100);
}

void write_two_groups(output& out, int groupsize)
{
    const int n = groupsize;
    // An even group size has one round fewer, and its skip round K, where the moving
    // pairs start to stand one table further on; for an odd size K is past the end.
    const int rounds = n % 2 == 0 ? n - 1 : n;
    const int skip_round = n % 2 == 0 ? n / 2 + 1 : n + 1;
    for (int value : {rounds, n, 2, n, n}) {
        put_number(out, value);
        put_char(out, '\n');
    }
    for (int i = 1; i <= rounds; ++i) {
        const int shift = i >= skip_round ? 1 : 0;
        for (int j = 1; j <= n; ++j) {
            // Stationary pair j at table j meets the moving pair that started
            // i - 1 + shift tables below it; the operand stays non-negative.
            put_number(out, j);
            put_char(out, ' ');
            put_number(out, n + 1 + (n - i + j - shift) % n);
            put_char(out, ' ');
        }
        put_char(out, '\n');
    }
}
