// The picture's fit in a room of device pixels, by the window's rule and by the page's.
#include "host_kit/picture_fit.h"

#include <gtest/gtest.h>

namespace pelzak {
namespace {

// One row is a room, a rule and the fit expected of them. x and y are half of what the picture
// leaves over, so they turn negative where it is larger than the room.
struct Room {
    const char* what;
    FitRule rule;
    double w, h;
    double exact;  // the unbounded factor, by which the page chooses where its buttons go
    double factor;
    bool whole;
    int x, y, w_px, h_px;
};

// The picture is 640 by 480 and exact is the smaller of w / 640 and h / 480. The page measures its
// 8 % from the exact factor: 92 % of 1390 / 640 is 1.998, so 2 is taken, but 92 % of 2.175 is
// 2.001, so it is not. An odd remainder loses its half: (1872 - 1267) / 2 gives 302.
constexpr Room rooms[] = {
    {"page: 2 is within 8 % of 2.08", page_fit_rule, 1352, 1000, 1000.0 / 480, 2, true, 36, 20,
     1280, 960},
    {"page: 1 is far from 1.98", page_fit_rule, 1872, 950, 950.0 / 480, 950.0 / 480, false, 302, 0,
     1267, 950},
    {"page: 2 just within 8 % of 2.17", page_fit_rule, 1390, 1200, 1390.0 / 640, 2, true, 55, 120,
     1280, 960},
    {"page: 2 just past 8 % of 2.175", page_fit_rule, 1392, 1200, 2.175, 2.175, false, 0, 78, 1392,
     1044},
    {"page: smaller than the picture", page_fit_rule, 592, 444, 0.925, 0.925, false, 0, 0, 592,
     444},
    {"page: an eighth at the least", page_fit_rule, 40, 30, 0.0625, 0.125, false, -20, -15, 80, 60},
    {"page: no room at all", page_fit_rule, -8, 480, -0.0125, 0.125, false, -44, 210, 80, 60},
    {"window: exactly", window_fit_rule, 640, 480, 1, 1, true, 0, 0, 640, 480},
    {"window: just short of 2", window_fit_rule, 1279, 959, 959.0 / 480, 1, true, 319, 239, 640,
     480},
    {"window: 4.5 fits, 4 is taken", window_fit_rule, 3840, 2160, 4.5, 4, true, 640, 120, 2560,
     1920},
    {"window: never below 1", window_fit_rule, 300, 200, 200.0 / 480, 1, true, -170, -140, 640,
     480},
};

TEST(PictureFit, WholeFactorWhereCloseEnoughElseExactCentred) {
    for (const Room& r : rooms) {
        const PictureFit fit = fit_picture(r.w, r.h, r.rule);
        // This comparison allows a few units in the last place, so a quotient may be rounded
        // differently on the two sides.
        EXPECT_DOUBLE_EQ(fit.exact, r.exact) << r.what;
        EXPECT_DOUBLE_EQ(fit.factor, r.factor) << r.what;
        EXPECT_EQ(fit.whole, r.whole) << r.what;
        EXPECT_EQ(fit.x, r.x) << r.what;
        EXPECT_EQ(fit.y, r.y) << r.what;
        EXPECT_EQ(fit.w, r.w_px) << r.what;
        EXPECT_EQ(fit.h, r.h_px) << r.what;
    }
}

}  // namespace
}  // namespace pelzak
