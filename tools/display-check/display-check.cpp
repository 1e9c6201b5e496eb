// Whether the programs can show their windows on the display the
// environment names, checked as they check it before they start:
//
//   display-check [--x11]      --x11: for a program that shows on X only
//
// Prints nothing and ends with 0 when they can; otherwise one line saying
// why not, and ends with 1. Usage errors end with 2.
#include "displaycheck.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool x11 = argc == 2 && std::strcmp(argv[1], "--x11") == 0;
    if (argc > 2 || (argc == 2 && !x11)) {
        std::fputs("usage: display-check [--x11]\n", stderr);
        return 2;
    }
    const desktop::DisplayCheck display
        = desktop::findDisplay(x11 ? desktop::Shows::X11 : desktop::Shows::X11OrWayland);
    if (display.usable())
        return 0;
    std::printf("%s\n", display.problem.toLocal8Bit().constData());
    return 1;
}
