/*
 * Runs timed coroutines and recycles the memory of their frames. A wait stores its due time in the
 * coroutine's promise, and one pass per frame resumes those that are due, in start order. Whether
 * a sequence finishes by itself or is ended from outside, it leaves through the same destroy step,
 * which unlinks it before freeing its frame. The free lists are shared by the whole process and
 * take no lock, so sequences must be made and dropped on one thread.
 */
#include "engine/core/sequence.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/core/script.h"
#include "engine/core/time_slack.h"

namespace tb {

namespace {

// Free lists of sequence frames by size class (multiples of 128 bytes). Frames are
// reused; warm_frame_pool tops the lists up before a level runs.
constexpr std::size_t frame_granule = 128;
constexpr std::size_t frame_classes = 32;
static_assert(Sequence::max_pooled_frame == (frame_classes - 1) * frame_granule);
constexpr std::size_t warm_bytes_per_class = 4096;
constexpr std::size_t min_warm_frames = 2;

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, frame_classes> free{};
  std::array<std::size_t, frame_classes> free_count{};
  std::array<std::size_t, frame_classes> in_use{};
  std::array<std::size_t, frame_classes> peak{};  // most in use at once so far
};

FramePool& pool() {
  static FramePool p;
  return p;
}

// Rounds up: 128 bytes give class 1, 129 give class 2, and 3969 give class 32, which is past the
// pool.
std::size_t frame_class(std::size_t size) { return (size + frame_granule - 1) / frame_granule; }

void give_back(std::size_t c, void* p) {
  FramePool& fp = pool();
  auto* f = static_cast<FreeFrame*>(p);
  f->next = fp.free[c];
  fp.free[c] = f;
  ++fp.free_count[c];
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t c = frame_class(size);
  if (c >= frame_classes) return ::operator new(size);
  FramePool& fp = pool();
  if (++fp.in_use[c] > fp.peak[c]) fp.peak[c] = fp.in_use[c];
  if (FreeFrame* f = fp.free[c]) {
    fp.free[c] = f->next;
    --fp.free_count[c];
    return f;
  }
  // Takes the full class size, not just size, so that the block fits any later frame of its class.
  return ::operator new(c* frame_granule);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = frame_class(size);
  if (c >= frame_classes) {
    ::operator delete(p);
    return;
  }
  --pool().in_use[c];
  give_back(c, p);
}

void Sequence::warm_frame_pool() {
  FramePool& fp = pool();
  for (std::size_t c = 1; c < frame_classes; ++c) {
    // Class 1 wants 4096 / 128 = 32 free frames; class 31 gets 1 from the division, so the minimum
    // of 2 applies, unless the peak is higher.
    const std::size_t want = std::max({min_warm_frames, warm_bytes_per_class / (c * frame_granule), fp.peak[c]});
    while (fp.free_count[c] < want) give_back(c, ::operator new(c* frame_granule));
  }
}

std::size_t Sequence::pooled_free_frames() {
  std::size_t n = 0;
  for (const std::size_t count : pool().free_count) n += count;
  return n;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
  Sequence::promise_type& p = h.promise();
  // The first step can already reach a wait, so add must have set runner before it runs.
  p.resume_at = p.runner->now + seconds;
  p.began_frame = p.runner->frame;
}

SequenceRunner::~SequenceRunner() {
  for (Sequence::promise_type* p : list_) {
    if (p != nullptr) destroy(*p);
  }
}

void SequenceRunner::add(Sequence::promise_type& p) {
  p.runner = this;
  p.runner_index = list_.size();
  list_.push_back(&p);
  ++alive_;
}

void SequenceRunner::step(Sequence::promise_type& p) {
  p.running = true;
  Sequence::Handle::from_promise(p).resume();
  p.running = false;
  if (p.ended || Sequence::Handle::from_promise(p).done()) destroy(p);
}

void SequenceRunner::end(Sequence::promise_type& p) {
  if (p.ended) return;
  // A coroutine may only be destroyed while suspended, so a sequence that ends itself is just
  // marked here and step destroys it.
  p.ended = true;
  if (!p.running) destroy(p);
}

void SequenceRunner::destroy(Sequence::promise_type& p) {
  // Unhook from the owner's list and the run list, then free the frame: the one
  // place a sequence ends.
  if (p.owner != nullptr) {
    if (p.prev_of_owner != nullptr) {
      p.prev_of_owner->next_of_owner = p.next_of_owner;
    } else {
      p.owner->sequences_ = p.next_of_owner;
    }
    if (p.next_of_owner != nullptr) p.next_of_owner->prev_of_owner = p.prev_of_owner;
    p.owner = nullptr;
  }
  // The slot is emptied, not erased: resume_due may be walking the list by index, and the other
  // sequences' runner_index must stay right.
  list_[p.runner_index] = nullptr;
  holes_ = true;
  --alive_;
  // Must come last, because p lives inside the frame this frees.
  Sequence::Handle::from_promise(p).destroy();
}

void SequenceRunner::resume_due(double now_time, std::uint64_t frame_number) {
  now = now_time;
  frame = frame_number;
  // Sequences started during this pass wait at least until the next frame, so
  // walking only the ones present at the start loses nothing.
  const std::size_t n = list_.size();
  // By index, since a step may start sequences and make the list reallocate.
  for (std::size_t i = 0; i < n; ++i) {
    Sequence::promise_type* p = list_[i];
    if (p == nullptr || p->ended || p->running) continue;
    // A wait(0) begun in frame 7 is due at once, but the frame test holds it until frame 8.
    if (p->began_frame >= frame_number || !time_reached(now_time, p->resume_at)) continue;
    step(*p);
  }
  if (holes_) compact();
}

void SequenceRunner::compact() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i] == nullptr) continue;
    // Keeps start order: with slots A, empty, C, C moves to index 1 and must learn it for destroy.
    list_[i]->runner_index = out;
    list_[out++] = list_[i];
  }
  list_.resize(out);
  holes_ = false;
}

}  // namespace tb
