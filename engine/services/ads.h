#pragma once
// The advertising service: three banner places and full-screen interstitials, one
// service for the whole run. This build serves house ads and talks to no network: it
// keeps the banner states and counts interstitial requests, and a front end draws
// whatever those say. Every request returns at once; the game never learns whether
// an advertisement was shown.
#include <cstdint>

#include "engine/core/world.h"

namespace tb {

/// The three fixed banner places.
enum class Banner : std::int32_t { top_right = 0, top_left = 1, bottom_left_rect = 2 };

class AdService final : public Service {
 public:
  /// journal: where every request is written; it must outlive the service (the
  /// world's journal does).
  explicit AdService(Journal& journal) : journal_(journal) {}

  // Requests. Each is journaled ("ad", "op") every time it is made, even when it
  // changes nothing. May be called at any moment, also between frames.

  /// Asks for a full-screen advertisement; op "interstitial".
  void show_interstitial();
  /// Shows the top-right banner until the end of the run; op "banner_top_right".
  void show_banner_top_right() { request(Banner::top_right, true, "banner_top_right"); }
  /// Shows the top-left banner until the end of the run; op "banner_top_left".
  void show_banner_top_left() { request(Banner::top_left, true, "banner_top_left"); }
  /// Shows the rectangle banner at the bottom left; op "rect_show".
  void show_rect_banner() { request(Banner::bottom_left_rect, true, "rect_show"); }
  /// Hides the rectangle banner at the bottom left; op "rect_hide".
  void hide_rect_banner() { request(Banner::bottom_left_rect, false, "rect_hide"); }

  // State, for a front end and for tests. Banners belong to the service, so they
  // stay as they are across scene loads.

  /// Whether a banner is on screen.
  bool shown(Banner banner) const { return shown_[static_cast<std::size_t>(banner)]; }
  /// Interstitial requests made since the service began. A front end shows a house
  /// advertisement when this grows.
  std::int64_t interstitial_requests() const { return interstitials_; }
  /// Requests of every kind made since the service began, repeated ones included.
  std::int64_t requests() const { return requests_; }

 private:
  void request(Banner banner, bool show, std::string_view op);

  Journal& journal_;
  bool shown_[3] = {false, false, false};
  std::int64_t interstitials_ = 0;
  std::int64_t requests_ = 0;
};

/// The world's advertising service, added on first use.
AdService& ads_of(World& world);

}  // namespace tb
