// What every host does the same way: it keeps the screen the platform attached, hands over the
// input its event pump queued, and keeps what the program wrote on the text screen. A host built
// on this says only how it gathers events, presents the picture and waits; one whose picture is
// always there (the simulator, the page) keeps the display's calls as they are here.
#pragma once

#include <string>
#include <string_view>

#include "host_kit/host.h"
#include "host_kit/input_queue.h"
#include "host_kit/local_clock.h"

namespace pelzak {

class HostKit : public Host {
  public:
    void attach(const Screen& screen) override { screen_ = &screen; }
    bool take_event(InputEvent& event) override { return input_.take(event); }
    // The time of day from the system clock, and a mouse: what a player's own PC has.
    LocalTime local_time() override { return system_local_time(); }
    bool has_mouse() override { return true; }
    bool open_display() override { return true; }
    void close_display() override {}
    void text_out(std::string_view bytes) override { text_ += bytes; }

    // Everything written on the text screen.
    const std::string& text() const { return text_; }

  protected:
    const Screen* screen_ = nullptr;  // the platform's screen, from attach on
    InputQueue input_;                // what the event pump found, in the player's order
    std::string text_;
};

}  // namespace pelzak
