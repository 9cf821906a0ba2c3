/*
 * Loads the settings record from its text file and writes it back. Loading goes by header lines
 * and stores the values behind each one straight into the global settings, while saving writes the
 * sections in one fixed order. best_result_lines depends on that order, since it finds the best
 * result by counting lines and not by its header. Loading and saving hand every DOS error to
 * check_io with the site of the call, so neither has an error to return.
 */
#include "settings/settings_file.h"

#include <string>
#include <string_view>

#include "pc/dos_file.h"
#include "pc/process.h"
#include "settings/decimal_text.h"
#include "settings/io_sites.h"
#include "settings/text_reader.h"

namespace pelzak {

namespace {

constexpr const char* settings_file_name = "pelzak.ini";

constexpr std::string_view sound_header = "[Dzwiek]";
constexpr std::string_view level_header = "[Poziom]";
constexpr std::string_view countdown_header = "[Odliczanie]";
constexpr std::string_view best_header = "[Najlepszy]";

// save_settings writes three headed fields and the best result's header before the best name.
constexpr int lines_before_best_name = 7;

// The test that follows every file operation: a failure ends the program here.
void check_io(int error, std::uint16_t site) {
    if (error != dos_error::none) run_time_error(error, CodeLocation{settings_segment, site});
}

}  // namespace

void load_settings() {
    DosFile file;
    check_io(file.open_for_reading(settings_file_name), io_site::open);
    TextReader text(file);
    // Sections may come in any order. A repeated one overwrites the earlier value, and a missing
    // one leaves its field as it was before the call.
    for (;;) {
        bool end = false;
        check_io(text.at_end(end), io_site::end_test);
        if (end) break;
        std::string line;
        check_io(text.read_line(line), io_site::header_line);
        // A header matches only with the same length and bytes; any other line is passed over.
        if (line == sound_header) {
            check_io(text.read_line(settings.soundText), io_site::sound_line);
        } else if (line == level_header) {
            check_io(text.read_number(settings.level), io_site::level_number);
        } else if (line == countdown_header) {
            check_io(text.read_number(settings.countdown), io_site::countdown_number);
        } else if (line == best_header) {
            // The name is consumed here as plain text, so a name that happens to spell a header
            // does not start a section.
            check_io(text.read_line(settings.bestName), io_site::best_name_line);
            check_io(text.read_number(settings.bestScore), io_site::best_score_number);
        }
    }
    check_io(file.close(), io_site::close_after_reading);
}

void save_settings() {
    struct Line {
        std::string text;
        std::uint16_t site;
    };
    // Seven entries stand ahead of bestName; adding or removing one there must change
    // lines_before_best_name too.
    const Line lines[] = {
        {std::string(sound_header), io_site::sound_header_write},
        {settings.soundText, io_site::sound_write},
        {std::string(level_header), io_site::level_header_write},
        {decimal_text(settings.level), io_site::level_write},
        {std::string(countdown_header), io_site::countdown_header_write},
        {decimal_text(settings.countdown), io_site::countdown_write},
        {std::string(best_header), io_site::best_header_write},
        {settings.bestName, io_site::best_name_write},
        {decimal_text(settings.bestScore), io_site::best_score_write},
    };

    // The old file stays as it was until the close puts the new one in its place.
    DosFile file;
    check_io(file.create(settings_file_name), io_site::create);
    for (const Line& line : lines)
        check_io(file.write(line.text + "\r\n"), line.site);
    check_io(file.close(), io_site::close_after_writing);
}

std::string best_result_lines(std::string_view file_bytes) {
    std::string_view rest = file_bytes;
    for (int line = 0; line < lines_before_best_name; ++line) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return {};
        rest.remove_prefix(end + 1);
    }
    // The cut falls on the LF behind the score, so "Jan\r\n120\r\n" gives "Jan\r\n120\r". With
    // either LF absent, second is npos and everything left is returned.
    const std::size_t first = rest.find('\n');
    const std::size_t second = first == std::string_view::npos ? first : rest.find('\n', first + 1);
    return std::string(rest.substr(0, second));
}

}  // namespace pelzak
