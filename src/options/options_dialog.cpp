// The options dialog: a box over the play area with three value rows and a save row, driven by
// the keyboard and the pointer in a polling loop like the main menu's.
#include "options/options_dialog.h"

#include <cstdint>

#include "options/option_commands.h"
#include "options/options_layout.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/process.h"
#include "screen/colours.h"
#include "screen/fill_rows.h"
#include "screen/play_area.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace pelzak {

namespace {

using namespace options;

struct DialogState {
    const std::int16_t barColumn = bar_column;
    std::int16_t currentRow = sound_row;
    std::int16_t targetRow = sound_row;
    std::int16_t pendingCommand = no_command;
    bool quitFlag = false;
};

void draw_bar(const DialogState& dialog, int colour) {
    setcolor(colour);
    rectangle(dialog.barColumn, dialog.currentRow, dialog.barColumn + bar_width,
              dialog.currentRow + bar_height);
}

// The box, its title, the four labels and the three values over a cleared play area; the
// caller has hidden the pointer already.
void draw_box() {
    clear_play_area();
    setcolor(colour::yellow);
    rectangle(box_left, box_top, box_right, box_bottom);
    outtextxy(title_x, title_y, title);
    line(box_left, title_line_y, box_right, title_line_y);
    outtextxy(label_x, sound_row + text_drop, sound_label);
    outtextxy(label_x, level_row + text_drop, level_label);
    outtextxy(label_x, countdown_row + text_drop, countdown_label);
    outtextxy(save_label_x, save_row + text_drop, save_label);
    for (std::int16_t row : {sound_row, level_row, countdown_row})
        outtextxy(value_x, row + text_drop, value_text(row));
}

void move_bar(DialogState& dialog) {
    if (dialog.targetRow == dialog.currentRow) return;  // an idle dialog draws nothing
    mouse_hide();
    draw_bar(dialog, colour::black);
    dialog.currentRow = dialog.targetRow;
    draw_bar(dialog, colour::red);
    mouse_show();
}

// Only the changed field is redrawn, with the pointer already hidden. A text wider than the
// three cells was drawn over the ">" and beyond; clearing stops at the cells, so its tail stays.
void redraw_value(std::int16_t row) {
    const int top = row + text_drop;
    erase_area(value_x, top, value_right, top + value_rows - 1);
    setcolor(colour::yellow);
    outtextxy(value_x, top, value_text(row));
}

void carry_out_pending_command(DialogState& dialog) {
    const std::int16_t command = dialog.pendingCommand;
    if (is_value_command(command)) {
        change_value(command);
        mouse_hide();
        redraw_value(row_of(command));
        dialog.pendingCommand = no_command;
        mouse_show();
    } else if (command == save_and_close) {
        mouse_hide();
        dialog.quitFlag = true;
        clear_play_area();
        dialog.pendingCommand = no_command;  // the pointer stays hidden
    }
}

bool left_alone() {
    return mouse_buttons_are(left_button);
}

bool right_alone() {
    return mouse_buttons_are(right_button);
}

// The waits only repeat the button test: nothing is drawn and no key is read meanwhile. A
// second button pressed ends a wait as a release would, since the state then equals neither
// mask.
void wait_while(bool (*held)()) {
    while (held()) {
    }
}

bool either_alone() {
    return left_alone() || right_alone();
}

// On the level and countdown rows the left button lowers and the right one raises, each on its
// release; the right one is tested after the left one's wait, in the same pass.
void read_value_row_buttons(DialogState& dialog, std::int16_t row) {
    if (left_alone()) {
        wait_while(left_alone);
        dialog.pendingCommand = key_command(row, RowKey::left);
    }
    if (right_alone()) {
        wait_while(right_alone);
        dialog.pendingCommand = key_command(row, RowKey::right);
    }
}

void read_pointer(DialogState& dialog) {
    const int x = mouse_x();
    if (x <= bar_column || x >= bar_column + bar_width) return;
    const int y = mouse_y();
    for (std::int16_t row = sound_row; row <= save_row; row += row_step) {
        if (y <= row || y >= row + bar_height) continue;
        dialog.targetRow = row;
        if (row == sound_row) {
            if (either_alone()) {
                wait_while(either_alone);
                dialog.pendingCommand = toggle_sound;
            }
        } else if (row == save_row) {
            // At once, with the button still down; the menu's column lies elsewhere.
            if (left_alone()) dialog.pendingCommand = save_and_close;
        } else {
            read_value_row_buttons(dialog, row);
        }
        return;
    }
}

// Left and Right on the save row leave the pending command as it is.
void take_row_key(DialogState& dialog, RowKey key) {
    const std::int16_t command = key_command(dialog.currentRow, key);
    if (command != no_command) dialog.pendingCommand = command;
}

// Read last, so a key wins over the pointer in the same pass.
void read_keyboard(DialogState& dialog) {
    if (!key_pressed()) return;
    const std::uint8_t key = read_key();
    if (key == key_extended) {
        const std::uint8_t scan = read_key();
        if (scan == scan_up) {
            if (dialog.currentRow > sound_row) dialog.targetRow = dialog.currentRow - row_step;
        } else if (scan == scan_down) {
            if (dialog.currentRow < save_row) dialog.targetRow = dialog.currentRow + row_step;
        } else if (scan == scan_left) {
            take_row_key(dialog, RowKey::left);
        } else if (scan == scan_right) {
            take_row_key(dialog, RowKey::right);
        }
    } else if (key == key_esc) {
        dialog.quitFlag = true;
    } else if (key == key_enter) {
        take_row_key(dialog, RowKey::enter);
    }
}

}  // namespace

void run_options_dialog() {
    draw_box();
    DialogState dialog;
    draw_bar(dialog, colour::red);
    mouse_show();
    {
        // Closed meanwhile, the program saves the values as shown, as Esc would.
        const CloseGuard on_close(save_settings);
        for (;;) {
            move_bar(dialog);
            carry_out_pending_command(dialog);
            read_pointer(dialog);
            read_keyboard(dialog);
            if (dialog.quitFlag) break;
        }
    }
    save_settings();  // on both ways out, also when nothing changed
}

}  // namespace pelzak
