// The directory search's table of open searches.
#pragma once

#include <cstddef>

namespace dos {

// How many searches hold a table entry (a search that has run out holds none).
std::size_t OpenSearchCount();

}  // namespace dos
