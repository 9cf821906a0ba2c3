#include "shell/main_menu.h"

#include <cstdint>

#include "game/game_play.h"
#include "options/options_dialog.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "screen/colours.h"
#include "shell/help_screen.h"

namespace pelzak {

namespace {

// Rows are named by their top y; the row's text stands 5 pixels lower.
constexpr std::int16_t first_row = 135;
constexpr std::int16_t last_row = 215;
constexpr std::int16_t row_step = 20;
constexpr std::int16_t row_height = 15;
constexpr std::int16_t highlight_width = 100;

// Commands are coded by the top y of the row that issues them.
constexpr std::int16_t no_command = 0;
constexpr std::int16_t new_game = 135;
constexpr std::int16_t options = 175;
constexpr std::int16_t help = 195;
constexpr std::int16_t quit = 215;

// The pointer counts only strictly between these columns.
constexpr int pointer_left = 510;
constexpr int pointer_right = 610;

struct MenuState {
    const std::int16_t highlightColumn = 510;
    std::int16_t currentRow = first_row;
    std::int16_t targetRow = first_row;
    std::int16_t pendingCommand = no_command;
    bool quitFlag = false;
};

// Rows 2 and 3 both open the options dialog.
std::int16_t command_of_row(std::int16_t row) {
    return row == 155 ? options : row;
}

void draw_highlight(const MenuState& menu, int colour) {
    setcolor(colour);
    rectangle(menu.highlightColumn, menu.currentRow, menu.highlightColumn + highlight_width,
              menu.currentRow + row_height);
}

void move_highlight(MenuState& menu) {
    if (menu.targetRow == menu.currentRow) return;  // an idle menu draws nothing
    mouse_hide();
    draw_highlight(menu, colour::black);
    menu.currentRow = menu.targetRow;
    draw_highlight(menu, colour::red);
    mouse_show();
}

// A game or the options dialog runs with the highlight erased and the pointer hidden.
void run_framed(MenuState& menu, void (*command)()) {
    mouse_hide();
    draw_highlight(menu, colour::black);
    command();
    draw_highlight(menu, colour::red);
    mouse_show();
}

void carry_out_pending_command(MenuState& menu) {
    switch (menu.pendingCommand) {
        case new_game:
            run_framed(menu, play_game);
            break;
        case options:
            run_framed(menu, run_options_dialog);
            break;
        case help:
            show_help();  // hides and shows the pointer itself
            break;
        case quit:
            menu.quitFlag = true;  // the pass still runs to its end
            return;
        default:
            return;
    }
    menu.pendingCommand = no_command;
}

// The highlight follows the pointer; the left button alone chooses the row, in every pass in
// which it is held.
void read_pointer(MenuState& menu) {
    const int x = mouse_x();
    if (x <= pointer_left || x >= pointer_right) return;
    const int y = mouse_y();
    for (std::int16_t row = first_row; row <= last_row; row += row_step) {
        if (y > row && y < row + row_height) {
            menu.targetRow = row;
            if (mouse_buttons_are(left_button)) menu.pendingCommand = command_of_row(row);
            return;
        }
    }
}

// Read last, so a key wins over the pointer in the same pass.
void read_keyboard(MenuState& menu) {
    if (!key_pressed()) return;
    const std::uint8_t key = read_key();
    if (key == key_extended) {
        const std::uint8_t scan = read_key();
        if (scan == scan_up && menu.currentRow > first_row) {
            menu.targetRow = menu.currentRow - row_step;
        } else if (scan == scan_down && menu.currentRow < last_row) {
            menu.targetRow = menu.currentRow + row_step;
        }
    } else if (key == key_esc) {
        menu.quitFlag = true;
    } else if (key == key_enter) {
        menu.pendingCommand = command_of_row(menu.currentRow);
    }
}

}  // namespace

void run_main_menu() {
    MenuState menu;
    draw_highlight(menu, colour::red);
    mouse_show();
    for (;;) {
        move_highlight(menu);
        carry_out_pending_command(menu);
        read_pointer(menu);
        read_keyboard(menu);
        if (menu.quitFlag) return;
    }
}

}  // namespace pelzak
