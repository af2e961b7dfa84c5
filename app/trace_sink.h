#pragma once
// Journal lines to a stream, one JSON object a line.
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/journal.h"
#include "engine/core/world.h"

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

/// A command's trace: nowhere, standard output ("-") or a file, attached to a world's
/// journal for as long as it lives.
class TraceOutput {
 public:
  /// Opens where (empty: no trace) and attaches it to world's journal. False, with
  /// error set to one line naming the file, when the file cannot be written.
  bool open(tb::World& world, const std::string& where, std::ostream& out, std::string& error) {
    if (where.empty()) return true;
    if (where == "-") {
      sink_ = std::make_unique<StreamSink>(out);
    } else {
      file_.open(where, std::ios::binary | std::ios::trunc);
      if (!file_) {
        error = "cannot write trace file '" + where + "'";
        return false;
      }
      sink_ = std::make_unique<StreamSink>(file_);
    }
    world_ = &world;
    world.journal().attach(sink_.get());
    return true;
  }
  /// Stops tracing; the file is complete once this returns.
  void close() {
    if (world_ != nullptr) world_->journal().attach(nullptr);
    world_ = nullptr;
    file_.flush();
  }
  ~TraceOutput() { close(); }

 private:
  tb::World* world_ = nullptr;
  std::ofstream file_;
  std::unique_ptr<StreamSink> sink_;
};

}  // namespace app
