#pragma once
// One record of the frame's view written as a JSON object, by keys of its table
// (view_keys.h) only:
//
//   ViewRecord<view_keys::camera> r(out);
//   r["p"].vec(position);   // a key the table does not list does not compile
//
// The object closes when the record goes out of scope.
#include "app/web/json_out.h"
#include "app/web/view_keys.h"

namespace web {

template <const auto& Keys>
class ViewRecord {
 public:
  explicit ViewRecord(JsonOut& out) : out_(out) { out_.raw('{'); }
  ViewRecord(const ViewRecord&) = delete;
  ViewRecord& operator=(const ViewRecord&) = delete;
  ~ViewRecord() { out_.raw('}'); }

  /// Writes the key, after a comma when it is not the first: the caller writes the
  /// key's value next, into the returned text.
  JsonOut& operator[](view_keys::Key<Keys> key) {
    if (!first_) out_.raw(',');
    first_ = false;
    out_.raw('"');
    out_.raw(key.name());
    out_.raw("\":");
    return out_;
  }

 private:
  JsonOut& out_;
  bool first_ = true;
};

}  // namespace web
