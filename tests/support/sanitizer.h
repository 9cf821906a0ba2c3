// Whether this test program was built with AddressSanitizer: its shadow memory reserves terabytes
// of address space, which no memory limit leaves it, and it slows long runs many times over.
#pragma once

namespace pelzak::test {

constexpr bool under_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

}  // namespace pelzak::test
