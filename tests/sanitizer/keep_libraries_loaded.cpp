// Preloaded into the sanitizer test runs: makes dlclose keep every library
// loaded until the process ends.
//
// Closing the X display unloads Mesa's driver (swrast_dri.so), and SDL_Quit
// unloads the libraries SDL opened itself. Their globals then stop being
// roots for the leak check, so blocks those globals still point to are
// reported as leaks, and with the library gone the report cannot even name
// it, so no suppression can match. With the libraries kept, such blocks stay
// reachable and anything that does leak inside them is reported by name.
extern "C" int dlclose(void*)
{
    return 0;
}
