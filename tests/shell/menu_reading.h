// The main menu's part of a trace, read back as what the player saw happen: highlight moves,
// commands run, help shown, keys read. It also follows the mouse driver's visibility counter
// and notes every place where the pointer is not as the menu must keep it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/sim_run.h"
#include "support/trace_reading.h"

namespace pelzak::test {

// What show_help calls, in order.
inline std::vector<std::string> help_calls() {
    // The list must begin with mouse_hide and end with mouse_show: read_menu passes just its front
    // and back to the visibility counter.
    std::vector<std::string> calls{"mouse_hide"};
    const std::vector<std::string> clear = clear_play_area_calls();
    calls.insert(calls.end(), clear.begin(), clear.end());
    // Some texts are split right after a hex escape because the next letter is itself a hex digit:
    // "\xBE" followed by e in one literal would be read as the single escape \xBEe.
    calls.insert(
        calls.end(),
        {"setcolor 10", "settextstyle 0 0 2",
         call_with_text("outtextxy 120 100", "Pomocy NIEMA :)"), "settextstyle 0 0 1",
         "setcolor 13", call_with_text("outtextxy 130 200", "    Ta gra jest tak prosta    "),
         call_with_text("outtextxy 130 220",
                        "   \xBE"
                        "e tylko cz\x88owiek z iq=5   "),
         call_with_text("outtextxy 130 240",
                        "nieda\x88"
                        "aby sobie z ni\xA5 rady ..."),
         "setcolor 14",
         call_with_text("outtextxy 100 360",
                        "Pozdrawiam wszystkich opr\xA2"
                        "cz : cdn.."),
         "setcolor 0", "mouse_show"});
    return calls;
}

// events and times_ms grow together, so the same index gives an event and its time. faults has no
// such link to them.
struct MenuReading {
    std::vector<std::string> events;  // "move 135 155", "command 175", "help", "key 27", ...
    std::vector<double> times_ms;     // when each event began
    std::vector<std::string> faults;  // pointer discipline broken, calls the menu does not make
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

// row is the y of the frame's top line, 135 for row 1 and 20 more for each next row; 135 gives
// "rectangle 510 135 610 150".
inline std::string highlight_call(int row) {
    return "rectangle 510 " + std::to_string(row) + " 610 " + std::to_string(row + 15);
}

// Matches the calls at position i against the few sequences the menu can make, and each match
// moves i past its whole sequence. A sequence that fits none of them ends the reading with a
// fault, and the events found so far are kept.
inline MenuReading read_menu(const sim::SimRun& run) {
    MenuReading r;
    const std::vector<std::string> calls = calls_of(run);
    int counter = -1;  // the driver's visibility counter: the pointer is drawn at 0
    auto follow = [&counter](const std::string& c) {
        // A show never lifts the counter above 0, but each hide lowers it, so hide, hide, show
        // from 0 leaves -1 and the pointer still hidden.
        if (c == "mouse_show") counter = std::min(counter + 1, 0);
        if (c == "mouse_hide") --counter;
        if (c == "mouse_reset" || c == "mouse_soft_reset") counter = -1;
    };
    // Past the end this gives an empty string, so the patterns below can look ahead freely and
    // simply fail to match.
    auto at = [&calls](std::size_t i) { return i < calls.size() ? calls[i] : std::string(); };
    // "rectangle 510 " is 14 characters long, and stoi stops at the next space: "rectangle 510 155
    // 610 170" gives 155.
    auto row_of = [](const std::string& rectangle) { return std::stoi(rectangle.substr(14)); };

    // The menu begins after the main screen's last text.
    std::size_t i = 0;
    while (i < calls.size() && calls[i].rfind("outtextxy 485 450 ", 0) != 0)
        follow(calls[i++]);
    // Steps over the text itself. If it was never drawn, i is now past the end and the check below
    // reports the fault.
    ++i;
    if (at(i) != "setcolor 4" || at(i + 1) != highlight_call(135) || at(i + 2) != "mouse_show") {
        r.faults.push_back("the menu does not start with the highlight on row 1, then the pointer");
        return r;
    }
    follow(at(i + 2));
    i += 3;
    const std::vector<std::string> help = help_calls();
    while (i < calls.size()) {
        const std::string& c = calls[i];
        const double time = time_ms_of(run.trace[i]);
        auto add = [&](std::string event) {
            r.events.push_back(std::move(event));
            r.times_ms.push_back(time);
        };
        // Erasing the highlight in colour 0 opens both a move and a command; what follows tells
        // them apart.
        if (c == "mouse_hide" && at(i + 1) == "setcolor 0" &&
            at(i + 2).rfind("rectangle 510 ", 0) == 0) {
            const int from = row_of(at(i + 2));
            // A move redraws the highlight at once on another row. The rows must differ, because a
            // redraw at once on the same row is a command that made no calls, which the search
            // below finds at i + 3.
            if (at(i + 3) == "setcolor 4" && at(i + 4).rfind("rectangle 510 ", 0) == 0 &&
                row_of(at(i + 4)) != from && at(i + 5) == "mouse_show") {
                add("move " + std::to_string(from) + " " + std::to_string(row_of(at(i + 4))));
                follow(at(i));
                follow(at(i + 5));
                i += 6;
                continue;
            }
            // A command: whatever it calls, then the highlight back on the same row.
            std::size_t end = i + 3;
            // Everything up to the redraw belongs to the command, so keys read by a game or a
            // dialog do not become events of the menu.
            while (end < calls.size() &&
                   !(calls[end] == "setcolor 4" && at(end + 1) == highlight_call(from) &&
                     at(end + 2) == "mouse_show"))
                ++end;
            if (end == calls.size()) {
                r.faults.push_back("the highlight is not redrawn after the command on row " +
                                   std::to_string(from));
                return r;
            }
            // The command's own hides and shows count too: one hide too many leaves the counter at
            // -1, and the next key read by the menu is then a fault.
            for (std::size_t k = i; k < end; ++k)
                follow(calls[k]);
            follow("mouse_show");
            add("command " + std::to_string(from));
            i = end + 3;
            continue;
        }
        if (c == "mouse_hide" && at(i + 1) == "setcolor 0" && at(i + 2) == "line 2 2 478 2") {
            // The min keeps the range inside calls. A trace that breaks off in the middle of the
            // help gives a shorter range, which std::equal rejects.
            if (!std::equal(help.begin(), help.end(), calls.begin() + i,
                            calls.begin() + std::min(calls.size(), i + help.size()))) {
                r.faults.push_back("show_help draws other than it should");
                return r;
            }
            add("help");
            follow(help.front());
            follow(help.back());
            i += help.size();
            continue;
        }
        if (c.rfind("read_key ", 0) == 0) {
            if (counter != 0) r.faults.push_back("a key was read with the pointer hidden");
            // An extended key takes two reads, 0 and then the scan code: "read_key 0", "read_key
            // 80" become the one event "key 0 80".
            if (c == "read_key 0" && at(i + 1).rfind("read_key ", 0) == 0) {
                add("key 0 " + at(i + 1).substr(9));
                i += 2;
            } else {
                add("key " + c.substr(9));
                ++i;
            }
            continue;
        }
        // Reading stops here, so the program's closing calls after it are not taken for faults of
        // the menu.
        if (c == "closegraph") {
            if (counter != 0) r.faults.push_back("the menu returned with the pointer hidden");
            add("closegraph");
            return r;
        }
        r.faults.push_back("a call the menu does not make: " + c);
        return r;
    }
    // A trace that runs out before closegraph adds no fault; the missing "closegraph" event is
    // what shows it.
    return r;
}

}  // namespace pelzak::test
