// Entry point of the game on a desktop. The engine layer and the scenes are being built; until they
// land this program only says so.
#include <cstdio>

int main() {
    std::fprintf(stderr, "vorda: the game's scenes are not built yet; see README.md\n");
    return 1;
}
