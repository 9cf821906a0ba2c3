// The page lays its picture out by the platform's fit, the one the window uses too.
#include <emscripten.h>

#include <array>

#include "host_kit/picture_fit.h"
#include "hosts/page/page_calls.h"

namespace {

std::array<double, 7> last_fit{};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const double* pelzak_page_fit(double room_w, double room_h) {
    const pelzak::PictureFit fit = pelzak::fit_picture(room_w, room_h, pelzak::page_fit_rule);
    last_fit = {fit.exact,
                fit.factor,
                fit.whole ? 1.0 : 0.0,
                static_cast<double>(fit.x),
                static_cast<double>(fit.y),
                static_cast<double>(fit.w),
                static_cast<double>(fit.h)};
    return last_fit.data();
}
}
