#include "engine/content/json_file.h"

#include <fstream>
#include <sstream>

namespace tb {

bool read_text_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

bool parse_json(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // The library's message starts with its own id and position; keep the explanation.
    const std::size_t at = what.find("column ");
    const std::size_t colon = what.find(": ", at == std::string::npos ? 0 : at);
    if (colon != std::string::npos) what = what.substr(colon + 2);
    error = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
    return false;
  }
}

bool read_json_file(const std::string& path, const char* what, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!read_text_file(path, text)) {
    error = path + ": cannot read the " + what;
    return false;
  }
  return parse_json(path, text, out, error);
}

}  // namespace tb
