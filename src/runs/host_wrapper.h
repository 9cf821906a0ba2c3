// A host that passes every call on to another one: the base of the hosts that watch or replace
// a part of what the program receives (the replays), so that each says only what it changes and
// every operation the Host interface gains reaches the wrapped host. The wrapped host's input
// passes through the wrapper (enter) on its way to the platform.
#pragma once

#include <string>

#include "host_kit/host.h"

namespace pelzak {

class HostWrapper : public Host, private InputSink {
  public:
    explicit HostWrapper(Host& inner) : inner_(inner) {}

    void attach(const Screen& screen, InputSink& input) override {
        input_ = &input;
        inner_.attach(screen, *this);
    }
    std::int64_t now_us() override { return inner_.now_us(); }
    LocalTime local_time() override { return inner_.local_time(); }
    void poll(bool idle) override { inner_.poll(idle); }
    void wait_until(std::int64_t deadline_us) override { inner_.wait_until(deadline_us); }
    void take_input() override { inner_.take_input(); }
    bool open_display() override { return inner_.open_display(); }
    void close_display() override { inner_.close_display(); }
    bool has_mouse() override { return inner_.has_mouse(); }
    void speaker(bool on, std::uint16_t divisor) override { inner_.speaker(on, divisor); }
    void text_out(std::string_view bytes) override { inner_.text_out(bytes); }
    int file_replaced(const std::string& path) override { return inner_.file_replaced(path); }
    bool tracing() const override { return inner_.tracing(); }
    void trace(std::string_view line) override { inner_.trace(line); }

  protected:
    // An event from the wrapped host, or one the wrapper gives itself: on to the platform.
    void enter(const InputEvent& event) override { input_->enter(event); }

    Host& inner_;

  private:
    InputSink* input_ = nullptr;
};

}  // namespace pelzak
