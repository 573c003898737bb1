// The cover program by the revised simplex method on a dense inverse of the
// basis, refreshed against drift, with Bland's rule against cycling.
#include "pairopt/bounds/cover_lp.h"

#include <algorithm>
#include <cmath>

#include "common/index.h"

namespace {

// A column prices in below this; a pivot element must exceed pivot_tolerance.
constexpr double price_tolerance = 1e-7;
constexpr double pivot_tolerance = 1e-9;
// Ratios closer than this are a tie; a ratio below it is a degenerate pivot.
constexpr double ratio_tolerance = 1e-12;
// A basis whose elimination meets no element above this is taken as singular.
constexpr double singular_tolerance = 1e-12;
// The inverse is computed afresh after this many pivots, against drift.
constexpr int pivots_per_inversion = 64;
// After this many pivots in a row that gain nothing, entering and leaving
// columns are chosen by lowest index, which cannot cycle.
constexpr int degenerate_run = 32;

double& inverse_at(cover_lp& lp, int i, int j) { return lp.inverse[at(i) * at(lp.rows) + at(j)]; }

void artificial_basis(cover_lp& lp)
{
    const auto m = at(lp.rows);
    lp.inverse.assign(m * m, 0.0);
    std::fill(lp.basic.begin(), lp.basic.end(), 0);
    for (int i = 0; i < lp.rows; ++i) {
        lp.basis[at(i)] = i;
        lp.basic[at(i)] = 1;
        inverse_at(lp, i, i) = 1.0;
    }
    lp.value = lp.rhs;
    lp.pivots_since_inversion = 0;
}

// The basis as a dense matrix, its columns the basis positions.
std::vector<double> basis_matrix(const cover_lp& lp)
{
    const auto um = at(lp.rows);
    std::vector<double> b(um * um, 0.0);
    for (std::size_t i = 0; i < um; ++i) {
        const auto j = at(lp.basis[i]);
        for (std::size_t e = lp.start[j]; e < lp.start[j + 1]; ++e)
            b[at(lp.row_of[e]) * um + i] = 1.0;
    }
    return b;
}

// One column of Gauss-Jordan elimination with partial pivoting, on b and on inv
// alike; false when b has no usable pivot left in the column.
bool eliminate_column(std::vector<double>& b, std::vector<double>& inv, std::size_t um,
                      std::size_t col)
{
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < um; ++r)
        if (std::fabs(b[r * um + col]) > std::fabs(b[pivot * um + col]))
            pivot = r;
    if (std::fabs(b[pivot * um + col]) < singular_tolerance)
        return false;
    if (pivot != col)
        for (std::size_t k = 0; k < um; ++k) {
            std::swap(b[pivot * um + k], b[col * um + k]);
            std::swap(inv[pivot * um + k], inv[col * um + k]);
        }
    const double d = b[col * um + col];
    for (std::size_t k = 0; k < um; ++k) {
        b[col * um + k] /= d;
        inv[col * um + k] /= d;
    }
    for (std::size_t r = 0; r < um; ++r) {
        const double f = b[r * um + col];
        if (r == col || f == 0.0)
            continue;
        for (std::size_t k = 0; k < um; ++k) {
            b[r * um + k] -= f * b[col * um + k];
            inv[r * um + k] -= f * inv[col * um + k];
        }
    }
    return true;
}

// The inverse of the basis by Gauss-Jordan elimination with partial pivoting;
// a basis that drift has made singular gives way to the artificial one.
void invert_basis(cover_lp& lp)
{
    const auto um = at(lp.rows);
    std::vector<double> b = basis_matrix(lp);
    std::vector<double>& inv = lp.inverse;
    inv.assign(um * um, 0.0);
    for (std::size_t i = 0; i < um; ++i)
        inv[i * um + i] = 1.0;
    // Row operations on b turn it into the identity and the identity into b⁻¹.
    for (std::size_t col = 0; col < um; ++col)
        if (!eliminate_column(b, inv, um, col)) {
            artificial_basis(lp);
            return;
        }
    // Row i of the inverse belongs to basis position i: the columns of b were
    // the basis positions, so the rows of its inverse are too.
    for (std::size_t i = 0; i < um; ++i) {
        double v = 0;
        for (std::size_t k = 0; k < um; ++k)
            v += inv[i * um + k] * lp.rhs[k];
        lp.value[i] = std::max(v, 0.0);
    }
    lp.pivots_since_inversion = 0;
}

void compute_duals(cover_lp& lp)
{
    const auto m = at(lp.rows);
    std::fill(lp.dual.begin(), lp.dual.end(), 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        const double c = lp.cost[at(lp.basis[i])];
        if (c == 0.0)
            continue;
        const double* row = lp.inverse.data() + i * m;
        for (std::size_t j = 0; j < m; ++j)
            lp.dual[j] += c * row[j];
    }
}

double reduced_cost(const cover_lp& lp, std::size_t j)
{
    double d = lp.cost[j];
    for (std::size_t e = lp.start[j]; e < lp.start[j + 1]; ++e)
        d -= lp.dual[at(lp.row_of[e])];
    return d;
}

}  // namespace

void start_cover_lp(cover_lp& lp, const std::vector<double>& rhs, double artificial_cost)
{
    lp.rows = static_cast<int>(rhs.size());
    lp.rhs = rhs;
    lp.cost.clear();
    lp.start.assign(1, 0);
    lp.row_of.clear();
    lp.basic.clear();
    lp.basis.assign(rhs.size(), 0);
    lp.dual.assign(rhs.size(), 0.0);
    lp.pivots = 0;
    for (int i = 0; i < lp.rows; ++i)
        add_column(lp, &i, 1, artificial_cost);
    artificial_basis(lp);
}

int add_column(cover_lp& lp, const int* rows, int count, double cost)
{
    lp.row_of.insert(lp.row_of.end(), rows, rows + count);
    lp.start.push_back(lp.row_of.size());
    lp.cost.push_back(cost);
    lp.basic.push_back(0);
    return static_cast<int>(lp.cost.size()) - 1;
}

void set_artificial_cost(cover_lp& lp, double cost)
{
    std::fill(lp.cost.begin(), lp.cost.begin() + lp.rows, cost);
}

namespace {

// The entering column: the most negative reduced cost, or in a long run of
// degenerate pivots (bland) the first negative one; the column count for none.
std::size_t entering_column(const cover_lp& lp, bool bland)
{
    std::size_t enter = lp.cost.size();
    double best = -price_tolerance;
    for (std::size_t j = 0; j < lp.cost.size(); ++j) {
        if (lp.basic[j])
            continue;
        const double d = reduced_cost(lp, j);
        if (d < best) {
            best = d;
            enter = j;
            if (bland)
                break;
        }
    }
    return enter;
}

// The entering column in terms of the basis: the inverse times the column.
void basis_column(const cover_lp& lp, std::size_t enter, std::vector<double>& w)
{
    const auto um = at(lp.rows);
    std::fill(w.begin(), w.end(), 0.0);
    for (std::size_t e = lp.start[enter]; e < lp.start[enter + 1]; ++e) {
        const auto r = at(lp.row_of[e]);
        for (std::size_t i = 0; i < um; ++i)
            w[i] += lp.inverse[i * um + r];
    }
}

// The leaving row: the least ratio; among ties the largest pivot element, or the
// lowest column when choosing by index. The row count for none.
std::size_t leaving_row(const cover_lp& lp, const std::vector<double>& w, bool bland, double& ratio)
{
    const auto um = at(lp.rows);
    std::size_t leave = um;
    for (std::size_t i = 0; i < um; ++i) {
        if (w[i] <= pivot_tolerance)
            continue;
        const double t = lp.value[i] / w[i];
        bool take = leave == um || t < ratio - ratio_tolerance;
        if (!take && t <= ratio + ratio_tolerance)
            take = bland ? lp.basis[i] < lp.basis[leave] : w[i] > w[leave];
        if (take) {
            leave = i;
            ratio = t;
        }
    }
    return leave;
}

// The column enters the basis in the leaving row's place.
void pivot_on(cover_lp& lp, std::size_t enter, std::size_t leave, const std::vector<double>& w,
              double ratio)
{
    const auto um = at(lp.rows);
    const double wp = w[leave];
    double* prow = lp.inverse.data() + leave * um;
    for (std::size_t k = 0; k < um; ++k)
        prow[k] /= wp;
    for (std::size_t i = 0; i < um; ++i) {
        if (i == leave || w[i] == 0.0)
            continue;
        double* row = lp.inverse.data() + i * um;
        for (std::size_t k = 0; k < um; ++k)
            row[k] -= w[i] * prow[k];
        lp.value[i] = std::max(lp.value[i] - w[i] * ratio, 0.0);
    }
    lp.value[leave] = ratio;
    lp.basic[at(lp.basis[leave])] = 0;
    lp.basis[leave] = static_cast<int>(enter);
    lp.basic[enter] = 1;
    ++lp.pivots;
    if (++lp.pivots_since_inversion == pivots_per_inversion)
        invert_basis(lp);
}

}  // namespace

bool solve_cover_lp(cover_lp& lp, std::int64_t most_pivots)
{
    std::vector<double> w(at(lp.rows));
    int degenerate = 0;
    for (std::int64_t pivot = 0;; ++pivot) {
        compute_duals(lp);
        if (pivot == most_pivots)
            return false;
        const bool bland = degenerate >= degenerate_run;
        const std::size_t enter = entering_column(lp, bland);
        if (enter == lp.cost.size())
            return true;
        basis_column(lp, enter, w);
        double ratio = 0;
        const std::size_t leave = leaving_row(lp, w, bland, ratio);
        if (leave == w.size()) {
            // Unbounded can only be drift: no column has a negative entry.
            invert_basis(lp);
            continue;
        }
        degenerate = ratio < ratio_tolerance ? degenerate + 1 : 0;
        pivot_on(lp, enter, leave, w, ratio);
    }
}

double artificial_level(const cover_lp& lp)
{
    double level = 0;
    for (int i = 0; i < lp.rows; ++i)
        if (lp.basis[at(i)] < lp.rows)
            level += lp.value[at(i)];
    return level;
}
