#pragma once
// Timed sequences: C++20 coroutines that carry every delay of the game.
//
//   tb::Sequence Door::OpenAndClose() {
//     anim->set("door", 1);
//     co_await wait(2.0);          // two seconds of scaled game time
//     anim->set("door", 2);
//   }
//   ...  start(OpenAndClose());    // first step runs now, up to the first wait
//
// Rules: starting runs the first step at once, before the starter continues. A wait
// of t seconds ends on the first frame at or after t seconds of scaled game time
// from the frame it began in, never in that same frame (so wait(0) means "next
// frame"). Each step runs within one frame. A sequence ends after its last step,
// when its script's object stops being live, or when its scene unloads; no sequence
// ends another, and starting one twice gives two independent runs.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/coro.h"

namespace tb {

class Script;
class SequenceRunner;

/// A sequence that has been made but not yet started. Move-only; hand it to
/// Script::start. Dropping it unstarted destroys it without running any step.
class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Frames come from a pool kept by size class (see Sequence::warm_frame_pool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Script* owner = nullptr;
    SequenceRunner* runner = nullptr;
    promise_type* prev_of_owner = nullptr;  // the owner's list of its sequences
    promise_type* next_of_owner = nullptr;
    std::size_t runner_index = 0;
    double resume_at = 0.0;         // scaled total game time
    std::uint64_t began_frame = 0;  // the wait never ends in this frame
    bool running = false;           // inside resume(): ending is deferred
    bool ended = false;
  };

  /// Fills the frame pool so that sequences started later need no allocation. Called as
  /// each scene becomes active. Afterwards each size class (128-byte steps up to
  /// max_pooled_frame bytes) holds at least as many free frames as were ever in use at
  /// once, and never fewer than 4 KiB worth (at least 2): a level may start that many
  /// frames of one size at the same time, of any sizes up to max_pooled_frame, without
  /// allocating. A larger frame is allocated and freed on its own each time.
  static void warm_frame_pool();
  static constexpr std::size_t max_pooled_frame = 31 * 128;
  /// Frames the pool holds for reuse, of every size (for leak checks: with the
  /// live ones, what the pool has taken from the heap).
  static std::size_t pooled_free_frames();

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

 private:
  friend class Script;
  explicit Sequence(Handle h) : handle_(h) {}
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

/// What `co_await wait(seconds)` suspends on.
struct Wait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// The world's list of running sequences, in the order they started.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();

  /// Resumes, in start order, every sequence whose wait has ended by now.
  void resume_due(double now, std::uint64_t frame);
  /// Ends a sequence: at once, or right after its current step returns.
  void end(Sequence::promise_type& p);
  /// Number of sequences alive (for tests and leak checks).
  std::size_t alive() const { return alive_; }
  /// Makes room for n more sequences than are running now (counting those started
  /// within a frame), so that starting them does not grow the list. At scene load.
  void make_room(std::size_t n) { list_.reserve(list_.size() + n); }
  /// Calls f(resume_at, began_frame) for each running sequence's wait, in start order:
  /// the scripts' clocks, for a replay's check of the state.
  template <class F>
  void for_each_wait(F&& f) const {
    for (const Sequence::promise_type* p : list_) {
      if (p != nullptr && !p->ended) f(p->resume_at, p->began_frame);
    }
  }

  // Clock of the wait being set up; kept current by the world.
  double now = 0.0;
  std::uint64_t frame = 0;

 private:
  friend class Script;
  void add(Sequence::promise_type& p);
  // Runs one step; destroys the frame afterwards if it finished or was ended.
  void step(Sequence::promise_type& p);
  void destroy(Sequence::promise_type& p);
  void compact();

  std::vector<Sequence::promise_type*> list_;
  std::size_t alive_ = 0;
  bool holes_ = false;
};

}  // namespace tb
