#pragma once
// Reading the content's JSON files with one clear line when that fails.
#include <nlohmann/json.hpp>
#include <string>

namespace tb {

/// Reads the whole file at path into text. False if it cannot be read or is not a
/// plain file (a folder, a pipe).
bool read_text_file(const std::string& path, std::string& text);

/// Parses text read from file. False with error "file:line:column: malformed JSON: why".
bool parse_json(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error);

/// Reads and parses the file at path; what names it in the error when it cannot be
/// read ("path: cannot read the clips file").
bool read_json_file(const std::string& path, const char* what, nlohmann::json& out, std::string& error);

}  // namespace tb
