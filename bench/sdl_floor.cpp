// The floor for the window's figures: the least an SDL2 program can do with a 1280 × 960 window
// titled "Floor". It draws one frame of one colour (blue, so that a frame can be told from the
// window's black background) into the window's surface and then blocks in
// SDL_WaitEvent until it is closed, so its idle cost, wake-ups and first frame are what SDL and
// the window system cost alone.
//
// Built as bench/sdl_pointer_floor (PELZAK_FLOOR_ARROW), it takes --arrow SCALE and shows the
// game's arrow as its pointer at that factor, as the game's window does over its picture: a
// window system that draws the pointer in software (Xvfb, whose own pointer is invisible) then
// pays for it in both programs alike. The plain floor links SDL alone.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef PELZAK_FLOOR_ARROW
#include "hosts/window/arrow_cursor.h"

int main(int argc, char** argv) {
    const int arrow_scale =
        argc == 3 && std::strcmp(argv[1], "--arrow") == 0 ? std::atoi(argv[2]) : 0;
    if (arrow_scale <= 0) {
        std::fprintf(stderr, "usage: sdl_pointer_floor --arrow SCALE\n");
        return 2;
    }
#else
int main() {
#endif
    const auto started = std::chrono::steady_clock::now();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // The window's own surface as the game has it: X11's shared memory, no graphics card.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window =
        SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0xAA, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto shown = std::chrono::steady_clock::now();
    std::printf("floor: start to first frame %.1f ms\n",
                std::chrono::duration<double, std::milli>(shown - started).count());
    std::fflush(stdout);
#ifdef PELZAK_FLOOR_ARROW
    pelzak::sdl::ArrowCursor arrow;
    if (arrow.make(arrow_scale)) arrow.show(true);
#endif
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
#ifdef PELZAK_FLOOR_ARROW
    arrow.free();
#endif
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
