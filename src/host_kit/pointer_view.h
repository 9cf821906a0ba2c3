// The mouse driver's arrow as a host shows it: where the driver has it and whether it is drawn.
#pragma once

namespace pelzak {

struct PointerView {
    bool visible = false;
    int x = 0;  // on the 640 × 480 surface
    int y = 0;
    bool operator==(const PointerView&) const = default;
};

}  // namespace pelzak
