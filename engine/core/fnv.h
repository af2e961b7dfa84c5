#pragma once
// FNV-1a, the hash of the game's own files and records: a check that a stored thing
// is whole and the same, not a guard against anyone who means harm.
#include <cstdint>
#include <string_view>

namespace tb {

inline constexpr std::uint64_t fnv64_offset = 14695981039346656037ull;

/// Continues a 64-bit FNV-1a hash h over bytes; start from fnv64_offset.
constexpr std::uint64_t fnv1a64(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

/// The 32-bit FNV-1a hash of bytes.
constexpr std::uint32_t fnv1a32(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace tb
