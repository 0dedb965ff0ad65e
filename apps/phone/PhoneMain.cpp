// The phone's entry: SDL's Android activity loads libmain.so and calls SDL_main on its own thread
// once the window's surface exists, with the program name and the activity's arguments.
#include <SDL_main.h>

#include "PhoneStart.h"

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) { return nl::PhoneStart::Run(argc, argv); }
