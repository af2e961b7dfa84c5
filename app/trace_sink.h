#pragma once
// Journal lines to a stream, one JSON object a line.
#include <ostream>

#include "engine/core/journal.h"

namespace app {

class StreamSink final : public tb::JournalSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(std::string_view line) override {
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
  }

 private:
  std::ostream& out_;
};

}  // namespace app
