// close-window DISPLAY PID: asks the process's shown windows to close, as a
// window manager's close button does. Exits 0 when it asked at least one.
#include "e2e/CloseWindow.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: close-window DISPLAY PID\n");
        return 2;
    }
    return CloseWindowsOf(argv[1], std::atoll(argv[2])) > 0 ? 0 : 1;
}
