// The page's game pads: what the page reads of the Gamepad API's "standard" layout (buttons by
// their index there, the left stick's axes from -1 to 1) through the pads' rule, so that the
// page's pads give the keys the window's give. The page reads every pad it has and passes on
// each change; all its pads play as the one player.
#pragma once

#include <cstdint>
#include <optional>

#include "host_kit/pad_rule.h"

namespace pelzak::web {

class PagePads {
  public:
    // A button of the standard layout went down or up; buttons the rule has no use for are
    // left alone.
    void button(int standard_index, bool down, std::int64_t now_us, PadRule::Keys& out);
    // An axis of the standard layout moved (0 across, 1 down the left stick), from -1 to 1.
    void axis(int standard_index, double value, std::int64_t now_us, PadRule::Keys& out);
    // The page has this many pads now. One gone lets go of what was held (the pads play as
    // one: what it held may have been any's), and the letter chooser closes once no pad is left
    // to use it.
    void set_count(int pads);
    // The page lost sight of its pads (its focus): nothing of them is held any more.
    void release_all() { rule_.release_all(); }
    void advance(std::int64_t now_us, PadRule::Keys& out) { rule_.advance(now_us, out); }
    std::optional<std::int64_t> next_repeat_us() const { return rule_.next_repeat_us(); }
    const LetterChooser* chooser() const { return rule_.chooser(); }
    // How many pads the page said it has.
    int count() const { return pads_; }
    bool any() const { return pads_ > 0; }

  private:
    PadRule rule_;
    int pads_ = 0;
};

}  // namespace pelzak::web
