#include <cstdio>

namespace sv {
const char* GameVersion();
}

int main() {
    std::printf("Sorvanta %s\n", sv::GameVersion());
    return 0;
}
