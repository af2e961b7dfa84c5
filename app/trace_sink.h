#pragma once
// Journal lines to a stream, one JSON object a line.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/journal.h"
#include "engine/core/world.h"

namespace app {

/// Writes each line to a stream; remembers the first write the stream refused (a full
/// disk, /dev/full) and writes nothing after it, so the file ends where the fault was.
class StreamSink final : public tb::JournalSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(std::string_view line) override {
    if (failed_) return;
    errno = 0;
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
    check();
  }
  /// Pushes out what the stream holds, as a failed write would otherwise be noticed
  /// only when it is destroyed.
  void flush() {
    if (failed_) return;
    errno = 0;
    out_.flush();
    check();
  }
  bool failed() const { return failed_; }
  /// Why the stream refused ("No space left on device"), or "" when it did not say.
  const std::string& why() const { return why_; }

 private:
  void check() {
    if (out_) return;
    failed_ = true;
    if (errno != 0) why_ = std::strerror(errno);
  }
  std::ostream& out_;
  bool failed_ = false;
  std::string why_;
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
    where_ = where;
    world_ = &world;
    world.journal().attach(sink_.get());
    return true;
  }
  /// True once a line could not be written; failure() then says which file and why.
  bool failed() const { return sink_ != nullptr && sink_->failed(); }
  std::string failure() const {
    const std::string name = where_ == "-" ? std::string("standard output") : "'" + where_ + "'";
    return "cannot write the trace to " + name + (sink_->why().empty() ? "" : ": " + sink_->why());
  }
  /// Stops tracing; the file is complete once this returns, unless failed().
  void close() {
    if (world_ != nullptr) world_->journal().attach(nullptr);
    world_ = nullptr;
    if (sink_) sink_->flush();
  }
  ~TraceOutput() { close(); }

 private:
  tb::World* world_ = nullptr;
  std::string where_;
  std::ofstream file_;
  std::unique_ptr<StreamSink> sink_;
};

}  // namespace app
