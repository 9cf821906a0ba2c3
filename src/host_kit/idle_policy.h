// When a host may stop running and wait for the outside world: the program polls for input
// without pause while it waits for a key or a click, so after this many polls in a row that
// found nothing and did nothing else (Host::poll's idle), the host blocks until input, a signal
// or a close arrives. A key still arrives at once; a poll loop with work between its polls never
// blocks.
#pragma once

namespace pelzak {

inline constexpr int idle_polls_before_block = 8;

}  // namespace pelzak
