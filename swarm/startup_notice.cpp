// The start-up notice: the keys, the maker and the thanks, in Russian.
#include "startup_notice.h"
#include "scene_hooks.h"
#include "shell.h"

// The text is shown through the ANSI entry point, so it is kept in the
// Cyrillic code page (Windows-1251), written as escapes to keep this file
// plain ASCII. The spaces around each line feed belong to the text.
static const char kNoticeCaption[] = "Brannok SoftWare and Ylvento V1.1 Presend";
static const char kNoticeText[] =
    // "Press Q-A - change objects"
    "\xCA\xEB\xE8\xEA\xE0\xE9 Q-A - \xCC\xE5\xED\xFF\xF2\xFC \xEE\xE1\xE5\xEA\xF2\xFB \n"
    // "Press W-S - speed factor"
    " \xCA\xEB\xE8\xEA\xE0\xE9  W-S - \xD1\xEA\xEE\xF0\xEE\xF1\xF2\xED\xEE\xE9 \xF4\xE0\xEA\xF2\xEE\xF0 \n"
    " Brannok Soft \n"
    " www.brannok.example \n"
    // "Thanks to the group HOLWEN for the song"
    " \xD1\xEF\xE0\xF1\xE8\xE1\xEE \xE3\xF0\xF3\xEF\xE5 HOLWEN \xE7\xE0 \xEF\xE5\xF1\xED\xFE";

void ShowStartupNotice()
{
    // The answer is not needed: dismissing the box by any means goes on.
    MessageBoxA(nullptr, kNoticeText, kNoticeCaption, MB_ICONINFORMATION | MB_OK);
}

// The shell runs this between registering the window class and creating the
// window, so the notice is up before anything else is on the screen.
void RunStartupStep()
{
    ShowStartupNotice();
}
