/*
 * Runs the game, turning an escaping std::exception into a stderr message and exit code 1.
 */
#include <cstdio>
#include <exception>

#include "content/Game.h"

int main() {
    try {
        sv::Game game(sv::GameOptions{});
        game.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Sorvanta cannot start: %s\n", e.what());
        return 1;
    }
    return 0;
}
