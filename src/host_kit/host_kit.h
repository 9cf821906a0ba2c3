// What every host does the same way: it keeps the screen the platform attached, passes on the
// input its event pump finds, and keeps what the program wrote on the text screen. A host built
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
    void attach(const Screen& screen, InputSink& input) override {
        screen_ = &screen;
        input_.connect(input);
    }
    void take_input() override { input_.taken(); }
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
    InputQueue input_;                // where the event pump puts what it finds
    std::string text_;
};

}  // namespace pelzak
