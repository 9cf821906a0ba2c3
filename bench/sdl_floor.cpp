// The floor for the window's figures: the least an SDL2 program can do with a 1280 × 960 window
// titled "Floor". It draws one frame of one colour (blue, so that a frame can be told from the
// window's black background) into the window's surface and then blocks in
// SDL_WaitEvent until it is closed, so its idle cost, wake-ups and first frame are what SDL and
// the window system cost alone.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main() {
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
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
