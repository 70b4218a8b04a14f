#pragma once

// The whole program: command line, start-up, frame loop, shut-down. Returns
// the process exit status.
int run_program(int argc, char** argv);
