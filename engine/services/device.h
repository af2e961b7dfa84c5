#pragma once
// What the game may ask of the device it runs on: its memory, the rendering quality
// and anti-aliasing, the screen sleep time-out, and opening an address in the
// system's handler. (The game time scale and quitting belong to the world:
// World::set_time_scale, World::request_quit.)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace tb {

struct DeviceSettings {
  /// System memory to report in MB; negative: read it from the system.
  std::int32_t memory_mb = -1;
  /// Addresses are journaled but never handed to the system. The command line runs
  /// headless, and so does every test unless it says otherwise.
  bool headless = true;
  /// Program that opens an accepted address, found on PATH and given the address as
  /// its only argument (native builds).
  std::string url_handler = "xdg-open";
};

/// When the screen may dim and sleep.
enum class SleepTimeout : std::int32_t { system = 0, never = 1 };

/// What became of a request to open an address.
enum class OpenUrlResult {
  opened,     ///< handed to the system's handler
  journaled,  ///< accepted, but headless (or a browser build): only journaled
  refused,    ///< not an http or https address
  failed,     ///< accepted, but the handler could not be started
};

/// True for an address the game may open: the scheme http or https in any case,
/// then "://", a non-empty host, and only the characters an address may carry
/// (printable ASCII, no spaces, '%' followed by two hex digits). Everything else
/// (javascript:, file:, data:, control characters, an empty string) is refused.
bool is_openable_url(std::string_view url);

class Device final : public Service {
 public:
  static constexpr std::int32_t lowest_quality = 0;
  static constexpr std::int32_t highest_quality = 5;
  static constexpr std::int32_t default_quality = 2;

  /// memory_mb: the system memory to report; a negative value reads it from the system.
  explicit Device(std::int32_t memory_mb = -1);
  explicit Device(DeviceSettings settings);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  /// Reaps handlers that have finished; never waits for one.
  ~Device() override;

  /// Where quality, sleep and address events go. device_of attaches the world's
  /// journal; a device without one journals nothing.
  void attach_journal(Journal* journal) { journal_ = journal; }

  /// System memory in megabytes; 0 when the system does not tell.
  std::int32_t memory_mb() const { return memory_mb_; }

  // --- Rendering quality --------------------------------------------------------
  /// Quality level, lowest_quality (cheapest) to highest_quality.
  std::int32_t quality() const { return quality_; }
  /// Switches the quality level (clamped to the range). apply_expensive: the front
  /// end rebuilds costly resources at once rather than at its next opportunity. A
  /// change of level is journaled ("quality", "level", "aa").
  void set_quality(std::int32_t level, bool apply_expensive);
  /// How the last quality change asked to be applied.
  bool expensive_changes_applied() const { return apply_expensive_; }
  /// Multisample anti-aliasing: 0 (off), 2, 4 or 8 samples.
  std::int32_t anti_aliasing() const { return anti_aliasing_; }
  /// Sets the samples; other counts round down to one of those (1 is off, above 8
  /// is 8). A change is journaled ("quality", "level", "aa").
  void set_anti_aliasing(std::int32_t samples);

  // --- Screen -------------------------------------------------------------------
  SleepTimeout sleep_timeout() const { return sleep_; }
  /// A change is journaled ("sleep", "value": "never" or "system").
  void set_sleep_timeout(SleepTimeout timeout);

  // --- Addresses ----------------------------------------------------------------
  bool headless() const { return headless_; }
  void set_headless(bool headless) { headless_ = headless; }
  /// Opens an address in the system's handler, without a shell: the handler program
  /// gets the address as one argument. Every request is journaled ("open_url",
  /// "url"; with "refused": true for an address is_openable_url rejects, "failed":
  /// true when the handler could not start). Returns at once.
  OpenUrlResult open_url(std::string_view url);
  /// Blocks until every handler started so far has exited (tests, shutdown).
  void wait_for_handlers();

 private:
  void journal_quality();
  void reap(bool block);

  Journal* journal_ = nullptr;
  std::int32_t memory_mb_;
  std::int32_t quality_ = default_quality;
  std::int32_t anti_aliasing_ = 0;
  bool apply_expensive_ = true;
  SleepTimeout sleep_ = SleepTimeout::system;
  bool headless_;
  std::string url_handler_;
  std::vector<int> handlers_;  // process ids of handlers not yet reaped
};

/// The world's device service, added on first use, with the world's journal attached.
Device& device_of(World& world);

}  // namespace tb
