// A linear program whose every column takes some rows with coefficient one:
// minimise cost · x subject to A x = rhs, x ≥ 0. It is the program of dealing
// pair numbers out as sets (a row per number, a row per class counting its
// countries), solved by the revised simplex method with a dense inverse of the
// basis. Columns are added between solves, as the prices of the relaxation call
// for them (see pairopt/bounds/set_prices.h).
//
// Every row has an artificial column of its own, at a cost that the caller sets;
// the first basis is made of them, so no starting numbering is needed.
#pragma once

#include <cstdint>
#include <vector>

struct cover_lp {
    int rows = 0;
    std::vector<double> rhs;
    std::vector<double> cost;        // per column; columns 0..rows-1 are the artificials
    std::vector<std::size_t> start;  // column j takes entries start[j]..start[j+1] of row_of
    std::vector<int> row_of;
    std::vector<int> basis;            // per row: its basic column
    std::vector<unsigned char> basic;  // per column
    std::vector<double> inverse;       // of the basis, rows × rows, row-major
    std::vector<double> value;         // per row: the value of its basic column
    std::vector<double> dual;          // per row, after a solve
    int pivots_since_inversion = 0;
    std::int64_t pivots = 0;  // in all solves
};

// An empty program of the given right-hand side, its artificial columns at the
// given cost, their basis the first.
void start_cover_lp(cover_lp& lp, const std::vector<double>& rhs, double artificial_cost);

// Adds a column over the given rows (ascending, each once) and returns its index.
int add_column(cover_lp& lp, const int* rows, int count, double cost);

// Sets the cost of every artificial column.
void set_artificial_cost(cover_lp& lp, double cost);

// The program's optimum over the columns it has, within at most most_pivots
// pivots; false when they ran out first. The duals of the basis reached are in
// lp.dual either way.
bool solve_cover_lp(cover_lp& lp, std::int64_t most_pivots);

// The sum of the values of the artificial columns in the basis.
double artificial_level(const cover_lp& lp);
