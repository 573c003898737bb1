// The entry of a table indexed by a pair number, a country or a class: the one
// place where such an int becomes an index.
#pragma once

#include <cstddef>

inline std::size_t at(int k) { return static_cast<std::size_t>(k); }
