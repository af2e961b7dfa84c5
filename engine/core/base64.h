#pragma once
// Base64 (RFC 4648, with padding): bytes as text, for stores that keep only text.
#include <optional>
#include <string>
#include <string_view>

namespace tb {

std::string base64_encode(std::string_view bytes);
/// The bytes, or nothing when text is not padded base64 of the standard alphabet.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace tb
