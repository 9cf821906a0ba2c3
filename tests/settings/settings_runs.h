// Loading and saving the settings file as the program does, on the simulated PC, and what a
// test compares the outcome with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "settings/io_sites.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/run_with.h"

namespace pelzak::test {

// The five stored fields, for comparing a load's outcome at once.
struct Stored {
    std::string soundText;
    int level = 0;
    int countdown = 0;
    std::string bestName;
    int bestScore = 0;

    bool operator==(const Stored&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "{\"" << s.soundText << "\", " << s.level << ", " << s.countdown << ", \""
               << s.bestName << "\", " << s.bestScore << "}";
}

inline Stored stored(const Settings& s) {
    return Stored{s.soundText, s.level, s.countdown, s.bestName, s.bestScore};
}

struct LoadRun {
    sim::SimRun run;
    Stored loaded;
};

// load_settings on zeroed settings, as at the program's start, in the current folder.
inline LoadRun load_here() {
    LoadRun result;
    result.run = run_with("", [] {
        settings = Settings{};
        load_settings();
    });
    result.loaded = stored(settings);
    return result;
}

// save_settings with these values, in the current folder.
inline sim::SimRun save_here(const Stored& values) {
    return run_with("", [values] {
        settings = Settings{};
        settings.soundText = values.soundText;
        settings.level = static_cast<std::int16_t>(values.level);
        settings.countdown = static_cast<std::int16_t>(values.countdown);
        settings.bestName = values.bestName;
        settings.bestScore = static_cast<std::int16_t>(values.bestScore);
        settings.score = 999;  // never stored
        save_settings();
    });
}

// The report line of a run-time error at one of the settings module's sites.
inline std::string error_report(int number, std::uint16_t site) {
    char line[64];
    std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", number,
                  settings_segment, site);
    return line;
}

}  // namespace pelzak::test
