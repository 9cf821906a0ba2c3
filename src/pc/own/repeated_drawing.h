// Passes of a loop that draw again what the previous pass drew. Every drawing call paints fixed
// pixels in fixed colours, whatever was under them, so painting a pass's calls a second time onto
// the picture they left changes no pixel. The menu does just that while the left button is held
// over "4. Pomoc": it redraws the help (477 lines and the texts) in every pass. A pass that
// repeats the previous one call for call is therefore held back instead of painted; one that
// departs from it paints what it held back first, in order, and goes on as usual. A pass ends
// wherever the host may look at the screen (a poll, a wait, the display closing, the run's end),
// so the host never sees a picture that lacks a call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelzak {

// An odd constant whose bits are spread evenly: multiplying by it stirs a hash.
inline constexpr std::uint64_t mix_factor = 0x9E3779B97F4A7C15;

// One drawing call's whole effect on the pixels; coordinates as the library holds them, in 16
// bits. Packed into two words, so that telling two calls apart takes two comparisons.
class DrawCall {
  public:
    enum class Kind : std::uint8_t { line, rectangle, text };

    DrawCall(Kind kind, std::uint8_t colour, std::uint8_t text_size, std::int16_t x1,
             std::int16_t y1, std::int16_t x2 = 0, std::int16_t y2 = 0)
        : head_(static_cast<std::uint64_t>(kind) | std::uint64_t{colour} << 8 |
                std::uint64_t{text_size} << 16 |
                std::uint64_t{static_cast<std::uint16_t>(x1)} << 32 |
                std::uint64_t{static_cast<std::uint16_t>(y1)} << 48),
          tail_(std::uint32_t{static_cast<std::uint16_t>(x2)} |
                std::uint32_t{static_cast<std::uint16_t>(y2)} << 16) {}

    Kind kind() const { return static_cast<Kind>(head_ & 0xFF); }
    std::uint8_t colour() const { return static_cast<std::uint8_t>(head_ >> 8); }
    int text_size() const { return static_cast<std::uint8_t>(head_ >> 16); }
    // A text stands at (x1, y1).
    int x1() const { return static_cast<std::int16_t>(head_ >> 32); }
    int y1() const { return static_cast<std::int16_t>(head_ >> 48); }
    int x2() const { return static_cast<std::int16_t>(tail_); }
    int y2() const { return static_cast<std::int16_t>(tail_ >> 16); }

    bool operator==(const DrawCall&) const = default;

    // The call folded into a running hash.
    std::uint64_t mixed_into(std::uint64_t hash) const {
        hash = (hash ^ head_) * mix_factor;
        return (hash ^ tail_ ^ hash >> 29) * mix_factor;
    }

  private:
    std::uint64_t head_;
    std::uint32_t tail_;
};

// What tells passes apart well enough to see that one came back: the count of its calls and a
// hash of them. It only decides which pass is recorded; calls are held back only after they
// were compared one by one.
class PassFingerprint {
  public:
    void add(const DrawCall& call, std::string_view text) {
        ++calls_;
        hash_ = call.mixed_into(hash_);
        if (!text.empty()) hash_ = (hash_ ^ std::hash<std::string_view>{}(text)) * mix_factor;
    }
    std::uint64_t calls() const { return calls_; }
    bool operator==(const PassFingerprint&) const = default;

  private:
    std::uint64_t hash_ = 0;
    std::uint64_t calls_ = 0;
};

// A pass is fingerprinted as it is painted; once a pass has the fingerprint of the one before
// it, the next pass is recorded, and the passes after that are compared with the record call by
// call. A pass that comes only once (a game's turn) costs a hash of its calls and no copy.
class RepeatedDrawing {
  public:
    using Paint = void (*)(const DrawCall& call, std::string_view text);

    // True: the call repeats the previous pass so far and is held back, not painted. False: the
    // caller paints it now (paint has already painted what this pass held back).
    bool hold_back(const DrawCall& call, std::string_view text, Paint paint) {
        if (comparing_) {
            if (matched_ < previous_.calls.size()) {
                const Recorded& next = previous_.calls[matched_];
                if (next.call == call && next.text_bytes == text.size() &&
                    (text.empty() || previous_.text_of(next) == text)) {
                    ++matched_;
                    return true;
                }
            }
            depart(paint);
        }
        fingerprint_.add(call, text);
        if (recording_) current_.add(call, text);
        return false;
    }
    // The host may look at the screen: what an unfinished repeat held back is painted.
    void end_pass(Paint paint);
    // The picture starts anew (graphics mode entered, a new run).
    void forget();

  private:
    struct Recorded {
        DrawCall call{DrawCall::Kind::line, 0, 1, 0, 0};
        std::uint32_t text_at = 0;
        std::uint32_t text_bytes = 0;
    };
    // A pass longer than this is not recorded, and the passes after it are painted as they come.
    static constexpr std::size_t max_calls = 1 << 16;
    static constexpr std::size_t max_text_bytes = 1 << 20;

    struct Pass {
        std::vector<Recorded> calls;
        std::string texts;
        bool whole = true;  // every call is recorded
        void clear() {
            calls.clear();
            texts.clear();
            whole = true;
        }
        void add(const DrawCall& call, std::string_view text) {
            if (whole && calls.size() < max_calls && texts.size() + text.size() <= max_text_bytes) {
                calls.push_back(Recorded{call, static_cast<std::uint32_t>(texts.size()),
                                         static_cast<std::uint32_t>(text.size())});
                texts += text;
            } else {
                whole = false;
            }
        }
        std::string_view text_of(const Recorded& r) const {
            return std::string_view(texts.data() + r.text_at, r.text_bytes);
        }
        // The fingerprint of the first count calls.
        PassFingerprint fingerprint(std::size_t count) const;
    };

    void depart(Paint paint);
    void paint_held_back(Paint paint) const;

    Pass previous_;  // the pass before, as painted, while this one is compared with it
    Pass current_;   // this pass, while it is recorded
    PassFingerprint fingerprint_;       // this pass's calls so far, unless it is compared
    PassFingerprint last_fingerprint_;  // the last pass that drew anything
    std::size_t matched_ = 0;           // calls of previous_ this pass has repeated and held back
    bool comparing_ = false;            // this pass is compared with previous_
    bool recording_ = false;            // this pass is recorded, to compare the next one with
};

// The graphics module's passes: called wherever the host may look at the screen next.
void end_drawing_pass();

}  // namespace pelzak
