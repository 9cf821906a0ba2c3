// The hall's HTTP interface:
//   POST /api/tokens                   a run token
//   POST /api/runs?name=NAME[&token=T] a replay to check and keep (or a multipart form with the
//                                      fields name, replay and token)
//   GET  /api/hall?level=N&period=day|week|all[&limit=N]  the best runs
//   GET  /api/runs/ID/replay           a kept replay
//   GET  /                             the hall's page
#pragma once

#include <string>

#include "rate_limiter.h"
#include "submission.h"

namespace httplib {
class Server;
}

namespace pelzak::hall {

struct RouteSettings {
    int submissions_per_minute = 60;
    // Requests from this address (a reverse proxy) are counted by their X-Forwarded-For.
    std::string trusted_proxy;
};

class Routes {
  public:
    Routes(Front& front, SharedStore& store, const TokenSigner& signer, RouteSettings settings)
        : front_(front),
          store_(store),
          signer_(signer),
          settings_(std::move(settings)),
          submissions_(settings_.submissions_per_minute),
          tokens_(settings_.submissions_per_minute) {}

    void install(httplib::Server& server);

  private:
    Front& front_;
    SharedStore& store_;
    const TokenSigner& signer_;
    RouteSettings settings_;
    RateLimiter submissions_;
    RateLimiter tokens_;
};

}  // namespace pelzak::hall
