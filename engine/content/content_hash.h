#pragma once
// What content a run played: one hash of every file of the content folder, so a replay
// or a ghost made with other scenes is told apart before it is played or drawn.
#include <cstdint>
#include <string>

namespace tb {

/// FNV-1a 64 over each regular file below dir, in byte order of their paths relative to
/// dir: the path, its size and its bytes. False, with error naming the file, when one
/// cannot be read.
bool content_hash(const std::string& dir, std::uint64_t& hash, std::string& error);

/// The hash as 16 lower-case hex digits.
std::string hash_text(std::uint64_t hash);

}  // namespace tb
