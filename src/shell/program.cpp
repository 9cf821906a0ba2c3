#include "shell/program.h"

#include "pc/platform.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/main_menu.h"
#include "shell/main_screen.h"

namespace pelzak {

void graphics_switch(std::string_view command) {
    if (command == "start") {
        int driver = 0;
        int mode = 0;
        detectgraph(driver, mode);
        initgraph(driver, mode, "");  // nothing the library returns is looked at
    } else if (command == "stop") {
        closegraph();
    }
}

void program_main() {
    settings = Settings{};  // every program variable starts zeroed
    mouse_start_up();
    graphics_switch("start");
    load_settings();
    draw_main_screen();
    run_main_menu();
    graphics_switch("stop");
}

}  // namespace pelzak
