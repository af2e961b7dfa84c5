#pragma once
// Reading the content's JSON files with one clear line when that fails.
#include <nlohmann/json.hpp>
#include <string>

namespace tb {

/// Content files are far smaller than this (a few tens of kilobytes); a larger one is
/// a damaged file, and reading and parsing it could take all the memory there is.
constexpr std::size_t max_content_file_bytes = 16u << 20;

enum class ReadText { ok, unreadable, too_large };

/// Reads the whole file at path into text, at most max_bytes of it. unreadable if it
/// cannot be read or is not a plain file (a folder, a pipe); too_large if it holds
/// more than max_bytes (text is then left empty).
ReadText read_text_file(const std::string& path, std::string& text, std::size_t max_bytes);

/// The error for a file over max_content_file_bytes: "path: what is larger than 16 MB".
std::string too_large_error(const std::string& path, const std::string& what);

/// Parses text read from file. False with error "file:line:column: malformed JSON: why".
bool parse_json(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error);

/// Reads and parses the file at path; what names it in the error when it cannot be
/// read ("path: cannot read the clips file").
bool read_json_file(const std::string& path, const char* what, nlohmann::json& out, std::string& error);

}  // namespace tb
