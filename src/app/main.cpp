/*
 * Runs the program on the SDL platform and returns its exit status.
 */
#include "app/program.h"
#include "app/sdl_platform.h"

int main(int argc, char** argv) {
    return run_program(argc, argv, make_sdl_platform);
}
