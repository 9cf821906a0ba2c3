#include "platform/repeated_drawing.h"

#include <utility>

namespace pelzak {

bool RepeatedDrawing::depart(const DrawCall& call, std::string_view text, Paint paint) {
    if (!departed_) {
        // Only a whole repeat changes nothing: a part of one is painted after all.
        if (matched_ < previous_.calls.size()) paint_held_back(paint);
        current_.clear();
        for (std::size_t i = 0; i < matched_; ++i)
            current_.add(previous_.calls[i].call, previous_.text_of(previous_.calls[i]));
        departed_ = true;
    }
    current_.add(call, text);
    return false;
}

void RepeatedDrawing::end_pass(Paint paint) {
    if (departed_) {
        if (current_.whole) {
            std::swap(previous_, current_);
        } else {
            previous_.clear();
        }
        current_.clear();
    } else if (matched_ > 0 && matched_ < previous_.calls.size()) {
        // The pass repeated the start of the previous one only: it is painted, and it is what
        // the next pass is compared with.
        paint_held_back(paint);
        previous_.texts.resize(previous_.calls[matched_].text_at);
        previous_.calls.resize(matched_);
    }
    matched_ = 0;
    departed_ = false;
}

void RepeatedDrawing::forget() {
    previous_.clear();
    current_.clear();
    matched_ = 0;
    departed_ = false;
}

void RepeatedDrawing::paint_held_back(Paint paint) const {
    for (std::size_t i = 0; i < matched_; ++i)
        paint(previous_.calls[i].call, previous_.text_of(previous_.calls[i]));
}

}  // namespace pelzak
