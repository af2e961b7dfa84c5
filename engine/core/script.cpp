/*
 * Takes scripts through creation, start and the update list as their liveness and enabled flag
 * change, and ties their running sequences to them. A script that becomes live is queued for
 * creation, then for start, and joins the list once started. ScriptList stays sorted by creation
 * order; while it is being iterated, newcomers wait in pending_ and leavers stay in place until
 * settle() tidies up.
 */
#include "engine/core/script.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tb {

bool Script::awaits_start(const Component& c) {
  const auto* s = dynamic_cast<const Script*>(&c);
  return s != nullptr && s->active() && !s->started();
}

Script::~Script() {
  end_sequences();
  // The memory is about to go, so the list must drop its pointer now and not merely mark the
  // script as gone.
  if (in_list()) object().world().scripts_.forget(*this);
}

void Script::start(Sequence&& sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return;
  if (!live()) {
    // release() handed over ownership of the coroutine, so it has to be destroyed here or it would
    // leak.
    h.destroy();
    return;
  }
  Sequence::promise_type& p = h.promise();
  p.owner = this;
  // Hooks the promise in at the head of this script's doubly linked chain before its first step
  // runs, so end_sequences can already find it.
  p.next_of_owner = sequences_;
  if (sequences_ != nullptr) sequences_->prev_of_owner = &p;
  sequences_ = &p;
  SequenceRunner& runner = world().sequences();
  runner.add(p);
  runner.step(p);
}

void Script::end_sequences() {
  if (sequences_ == nullptr) return;
  SequenceRunner& runner = world().sequences();
  // end() may unhook the head at once, or defer a running one: walk by next.
  for (Sequence::promise_type* p = sequences_; p != nullptr;) {
    Sequence::promise_type* next = p->next_of_owner;
    runner.end(*p);
    p = next;
  }
}

void Script::on_live_changed(bool now_live) {
  World& w = world();
  if (!now_live) {
    w.scripts_.remove(*this);
    end_sequences();
    return;
  }
  if (!created()) {
    w.queue_create(*this);
  } else if (!enabled_) {
    return;
  } else if (!started()) {
    w.queue_start(*this);
  } else {
    w.scripts_.add(*this);
  }
}

// Disabling takes the script off the list but leaves its sequences running, unlike losing
// liveness.
void Script::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  World& w = world();
  w.journal().event("script").obj(object()).str("type", type_name()).boolean("enabled", enabled);
  if (!enabled) {
    w.scripts_.remove(*this);
  } else if (live() && created()) {
    if (started()) {
      w.scripts_.add(*this);
    } else {
      w.queue_start(*this);
    }
  }
}

void ScriptList::add(Script& s) {
  const bool stored = s.in_list();
  s.state_ = Script::State::listed;
  // A script that left and came back before settling still has its entry, so the mark is enough;
  // inserting again would list it twice.
  if (stored) return;
  if (iterating_ > 0) {
    pending_.push_back(&s);
    return;
  }
  auto at = std::lower_bound(items_.begin(), items_.end(), &s, [](const Script* a, const Script* b) {
    return a == nullptr || (b != nullptr && a->creation_order_ < b->creation_order_);
  });
  items_.insert(at, &s);
}

void ScriptList::forget(Script& s) {
  s.state_ = Script::State::started;
  auto it = std::find(items_.begin(), items_.end(), &s);
  // The entry is blanked, not erased, so that positions hold during a running iteration.
  if (it != items_.end()) *it = nullptr;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), &s), pending_.end());
  if (iterating_ == 0) settle();
}

void ScriptList::settle() {
  // Drop the ones that left, then let the newcomers in, in creation order.
  std::size_t out = 0;
  for (Script* s : items_) {
    if (s == nullptr) continue;
    if (s->state_ != Script::State::listed) {
      s->state_ = Script::State::started;
      continue;
    }
    items_[out++] = s;
  }
  items_.resize(out);
  if (pending_.empty()) return;
  for (Script* s : pending_) {
    if (s->state_ == Script::State::listed) {
      items_.push_back(s);
    } else {
      s->state_ = Script::State::started;
    }
  }
  pending_.clear();
  // Newcomers were appended at the end: orders 1, 4 and a pending 3 become 1, 3, 4.
  std::sort(items_.begin(), items_.end(),
            [](const Script* a, const Script* b) { return a->creation_order_ < b->creation_order_; });
}

}  // namespace tb
