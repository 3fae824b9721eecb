// The suite's start in the browser build: WinMain gets the word "browser"
// and the case names the page's address chooses (?cases=A,B), and the page
// is told the exit code when it returns.
#include "web_layer.h"

#include <emscripten.h>

#include <string>

int main()
{
    std::string commandLine = "browser ";
    commandLine += emscripten_run_script_string(
        "(new URLSearchParams(location.search).get('cases') || '').split(',').join(' ')");
    auto instance = reinterpret_cast<HINSTANCE>(EncodeHandle(kInstanceHandle, 1, 0));
    int result = WinMain(instance, nullptr, &commandLine[0], SW_SHOW);
    web_program_ended(result);
    return result;
}
