/*
 * Stop requests and capability decisions can be shared across threads: the token uses atomics, the
 * log locks around both appending and copying, and the default environment adds the default
 * capability policy.
 */
#include "vba/interp/environment.h"

namespace slides::vba {

void StopToken::request_stop(StopReason why) {
  uint8_t expected = 0;
  reason.compare_exchange_strong(expected, static_cast<uint8_t>(why));
  // Stored after the reason, so a run that sees `stopped` can already read why.
  stopped.store(true);
}

void DecisionLog::record(CapabilityDecision decision) {
  std::lock_guard<std::mutex> lock(mutex_);
  decisions_.push_back(std::move(decision));
}

std::vector<CapabilityDecision> DecisionLog::snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return decisions_;
}

RunEnvironment default_environment() {
  RunEnvironment environment;
  environment.capability_policy = default_capability_policy();
  return environment;
}

}  // namespace slides::vba
