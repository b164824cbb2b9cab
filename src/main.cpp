#include <cstdio>

int main() {
    std::fputs("wekkary: the clock window is not built yet\n", stderr);
    return 0;
}
