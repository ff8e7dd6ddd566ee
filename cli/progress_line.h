#pragma once
// The text of kelvo's progress bar, "[#####.....] 1.2 GiB of 4.0 GiB, 310.5 MiB/s, 0:09 left",
// with the bar stretched to the terminal's width. The line stays one column short of it: a
// line that reaches the last column makes some terminals wrap, and the next "\r" would then
// redraw on a new line.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

// At most `columns` - 1 characters (ASCII); a terminal too narrow for a bar gets the numbers
// alone, cut to fit. `seconds_left` nullopt: no time left is shown; once all is done, what is
// left is "writing to disk".
std::string ProgressLine(int columns, uint64_t done, uint64_t total, double bytes_per_second,
                         std::optional<double> seconds_left);

}  // namespace kelvo
