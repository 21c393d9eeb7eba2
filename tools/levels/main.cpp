// vorda-levels: the command-line tool for season files.
#include <cstdio>

int main() {
    std::fprintf(stderr, "vorda-levels: no command is available yet\n");
    return 2;
}
