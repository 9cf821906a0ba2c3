// The graphics library subset: one 640 × 480 surface in 16 colours.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelzak {

inline constexpr int vga_driver = 9;  // detectgraph's answer on a VGA
inline constexpr int vga_hi = 2;      // 640 × 480, 16 colours

// Error numbers that initgraph leaves in its driver argument on failure.
inline constexpr int gr_not_detected = -2;
inline constexpr int gr_file_not_found = -3;
inline constexpr int gr_invalid_driver = -4;

// The driver file that initgraph reads, and its first line.
inline constexpr std::string_view bgi_driver_file = "EGAVGA.BGI";
inline constexpr std::string_view bgi_signature = "Pelzak BGI driver EGAVGA\r\n";
inline constexpr int bgi_version = 1;

void detectgraph(int& driver, int& mode);
void initgraph(int& driver, int& mode, std::string_view path);
void closegraph();

void setcolor(int colour);
void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void outtextxy(int x, int y, std::string_view text);  // text: code page 852 bytes
void settextstyle(int font, int direction, int size);

// The platform's side, never called by the program: what the next drawing call draws with.
std::uint8_t drawing_colour();
int text_size();

}  // namespace pelzak
