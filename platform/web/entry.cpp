// The program's start in the page: WinMain runs at once, and the page is
// told the exit code when it returns. The command line is empty.
#include "web_layer.h"

int main()
{
    static char commandLine[1] = "";
    auto instance = reinterpret_cast<HINSTANCE>(EncodeHandle(kInstanceHandle, 1, 0));
    int result = WinMain(instance, nullptr, commandLine, SW_SHOW);
    web_program_ended(result);
    return result;
}
