#pragma once
// Error and warning lines quote what they were given (names, keys, words of a file),
// and those may hold any byte. A line for a terminal must stay one line and must not
// carry control codes, so quoted text goes through here.
#include <string>
#include <string_view>

namespace tb {

/// text with every control byte (below 0x20, and 0x7f) written as an escape: \n, \r,
/// \t, else \xNN. Other bytes, UTF-8 included, are kept as they are.
std::string one_line(std::string_view text);

}  // namespace tb
