#include "engine/services/ads.h"

namespace tb {

void AdService::show_interstitial() {
  ++interstitials_;
  ++requests_;
  journal_.event("ad").str("op", "interstitial");
}

void AdService::request(Banner banner, bool show, std::string_view op) {
  shown_[static_cast<std::size_t>(banner)] = show;
  ++requests_;
  // Every request is a journal line, a repeated one too: the trace records what
  // the game asked for, not only what changed on screen.
  journal_.event("ad").str("op", op);
}

AdService& ads_of(World& world) {
  if (AdService* a = world.find_service<AdService>()) return *a;
  return world.add_service(std::make_unique<AdService>(world.journal()));
}

}  // namespace tb
