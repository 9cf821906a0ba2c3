// A run whose time of day comes from a hall of fame's run token: the token's time of day at the
// run's start, advancing with the host's clock, as the simulator's clock does with --token. The
// token may still be on its way when the run starts: the first time the program reads the time
// of day decides, once for the whole run, whether the run takes the token's time (it has come)
// or the host's own (it has not), so that a late answer never changes a run under way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "host_kit/local_clock.h"
#include "runs/host_wrapper.h"
#include "runs/run_token.h"

namespace pelzak {

class TokenClockHost final : public HostWrapper {
  public:
    // The token if it has come by now; never waits.
    using TokenArrived = std::function<std::optional<RunToken>()>;

    TokenClockHost(Host& inner, TokenArrived arrived)
        : HostWrapper(inner), arrived_(std::move(arrived)) {}

    LocalTime local_time() override;

    // The token whose time of day the run took; nothing where it took the host's (or has not
    // read the time of day yet).
    const std::optional<RunToken>& token_taken() const { return token_; }

  private:
    TokenArrived arrived_;
    bool decided_ = false;
    std::optional<RunToken> token_;
};

}  // namespace pelzak
