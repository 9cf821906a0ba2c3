#include "pc/own/repeated_drawing.h"

#include <utility>

namespace pelzak {

PassFingerprint RepeatedDrawing::Pass::fingerprint(std::size_t count) const {
    PassFingerprint f;
    for (std::size_t i = 0; i < count; ++i)
        f.add(calls[i].call, text_of(calls[i]));
    return f;
}

void RepeatedDrawing::depart(Paint paint) {
    // Only a whole repeat changes nothing: a part of one is painted after all.
    if (matched_ < previous_.calls.size()) paint_held_back(paint);
    fingerprint_ = previous_.fingerprint(matched_);
    matched_ = 0;
    comparing_ = false;
    previous_.clear();
}

void RepeatedDrawing::end_pass(Paint paint) {
    if (comparing_) {
        if (matched_ > 0 && matched_ < previous_.calls.size()) {
            // The pass repeated the start of the previous one only: it is painted, and it is
            // what the next pass is compared with.
            paint_held_back(paint);
            previous_.texts.resize(previous_.calls[matched_].text_at);
            previous_.calls.resize(matched_);
            last_fingerprint_ = previous_.fingerprint(matched_);
        }
        matched_ = 0;
        return;
    }
    // A pass that drew nothing leaves the one before it as the pass to repeat.
    if (fingerprint_.calls() == 0) return;
    if (recording_) {
        recording_ = false;
        comparing_ = current_.whole;
        if (comparing_) std::swap(previous_, current_);
        current_.clear();
    } else {
        recording_ = fingerprint_ == last_fingerprint_;
    }
    last_fingerprint_ = fingerprint_;
    fingerprint_ = PassFingerprint{};
}

void RepeatedDrawing::forget() {
    previous_.clear();
    current_.clear();
    fingerprint_ = PassFingerprint{};
    last_fingerprint_ = PassFingerprint{};
    matched_ = 0;
    comparing_ = false;
    recording_ = false;
}

void RepeatedDrawing::paint_held_back(Paint paint) const {
    for (std::size_t i = 0; i < matched_; ++i)
        paint(previous_.calls[i].call, previous_.text_of(previous_.calls[i]));
}

}  // namespace pelzak
