// Where a failing operation on the settings file is reported ("Runtime error NNN at SSSS:OOOO."):
// the settings module's segment, and one offset for each test of an operation's outcome.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr std::uint16_t settings_segment = 0x0158;

namespace io_site {
// load_settings
inline constexpr std::uint16_t open = 0x0036;
inline constexpr std::uint16_t end_test = 0x0052;
inline constexpr std::uint16_t header_line = 0x0071;
inline constexpr std::uint16_t sound_line = 0x00A9;
inline constexpr std::uint16_t level_number = 0x00D0;
inline constexpr std::uint16_t countdown_number = 0x00F7;
inline constexpr std::uint16_t best_name_line = 0x011E;
inline constexpr std::uint16_t best_score_number = 0x013C;
inline constexpr std::uint16_t close_after_reading = 0x0161;
// save_settings: the create, each of the nine lines, the close
inline constexpr std::uint16_t create = 0x01B4;
inline constexpr std::uint16_t sound_header_write = 0x01D9;
inline constexpr std::uint16_t sound_write = 0x01F6;
inline constexpr std::uint16_t level_header_write = 0x0213;
inline constexpr std::uint16_t level_write = 0x0233;
inline constexpr std::uint16_t countdown_header_write = 0x0250;
inline constexpr std::uint16_t countdown_write = 0x0270;
inline constexpr std::uint16_t best_header_write = 0x028D;
inline constexpr std::uint16_t best_name_write = 0x02AA;
inline constexpr std::uint16_t best_score_write = 0x02CA;
inline constexpr std::uint16_t close_after_writing = 0x02E2;
}  // namespace io_site

}  // namespace pelzak
