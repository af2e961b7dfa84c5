#include "engine/content/json_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "engine/core/one_line.h"

namespace tb {

ReadText read_text_file(const std::string& path, std::string& text, std::size_t max_bytes) {
  // A folder opens as an empty file and a pipe may never end: only plain files count.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return ReadText::unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadText::unreadable;
  // Read in pieces up to the limit, so a file that grows while it is read is still
  // held to it.
  text.clear();
  char piece[1 << 16];
  while (in) {
    in.read(piece, sizeof piece);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > max_bytes - text.size()) {
      text.clear();
      text.shrink_to_fit();
      return ReadText::too_large;
    }
    text.append(piece, got);
  }
  return in.bad() ? ReadText::unreadable : ReadText::ok;
}

std::string too_large_error(const std::string& path, const std::string& what) {
  return one_line(path + ": " + what + " is larger than " + std::to_string(max_content_file_bytes >> 20) + " MB");
}

namespace {

// The library's own tree builder, but a failure is kept with its byte offset instead of
// thrown: a number too large for a double is reported as an out-of-range exception
// without a position, and the position is what the reader needs.
class TreeBuilder final : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  using json_sax_dom_parser::json_sax_dom_parser;
  bool parse_error(std::size_t byte, const std::string& last_token, const nlohmann::detail::exception& e) {
    failed = true;
    at_byte = byte;
    // A syntax error points at the byte that broke it; a number too large, at its start.
    if (e.id == number_overflow && last_token.size() <= byte) at_byte = byte - last_token.size() + 1;
    message = e.what();
    return false;
  }
  static constexpr int number_overflow = 406;
  bool failed = false;
  std::size_t at_byte = 0;
  std::string message;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
// gives "syntax error ...": the place is given our own way.
std::string explanation(std::string what) {
  if (what.rfind("[json.exception.", 0) == 0) {
    if (const std::size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
  }
  if (what.rfind("parse error", 0) == 0) {
    const std::size_t at = what.find("column ");
    const std::size_t colon = what.find(": ", at == std::string::npos ? 0 : at);
    if (colon != std::string::npos) what = what.substr(colon + 2);
  }
  return what;
}

}  // namespace

bool parse_json(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error) {
  nlohmann::json tree;
  TreeBuilder builder(tree, false);
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text, &builder);
  } catch (const nlohmann::json::exception& e) {
    // Not expected with the builder above; still one line, never an escape.
    builder.failed = true;
    builder.message = e.what();
  }
  if (parsed && !builder.failed) {
    out = std::move(tree);
    return true;
  }
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t end = std::min<std::size_t>(builder.at_byte > 0 ? builder.at_byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  error = one_line(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                   ": malformed JSON: " + explanation(builder.message));
  return false;
}

bool read_json_file(const std::string& path, const char* what, nlohmann::json& out, std::string& error) {
  std::string text;
  switch (read_text_file(path, text, max_content_file_bytes)) {
    case ReadText::ok:
      break;
    case ReadText::unreadable:
      error = one_line(path + ": cannot read the " + what);
      return false;
    case ReadText::too_large:
      error = too_large_error(path, std::string("the ") + what);
      return false;
  }
  try {
    return parse_json(path, text, out, error);
  } catch (const std::bad_alloc&) {
    error = one_line(path + ": out of memory while reading the " + what);
    return false;
  }
}

}  // namespace tb
