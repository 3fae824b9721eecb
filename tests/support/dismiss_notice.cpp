// Dismisses quorvane's start-up notice on $DISPLAY as a person would, for
// the scripts and for tests that drive a server of their own:
//
//   dismiss_notice [seconds]    # how long to wait for the notice, default 20
//
// Exits 0 once the notice has gone, 1 when it never came or would not go.
#include "x_display.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (!TestDisplay()) {
        std::fprintf(stderr, "dismiss_notice: cannot open the display\n");
        return 1;
    }
    if (!DismissNotice(seconds * 1000)) {
        std::fprintf(stderr, "dismiss_notice: the notice \"%s\" did not come or did not go\n",
                     kNoticeCaption);
        return 1;
    }
    return 0;
}
