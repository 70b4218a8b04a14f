#pragma once
// What a script or the command line asks of a running program besides events.

#include <cstdio>
#include <string>

struct App;

// Saves the whole window picture as a PNG file. On failure prints a message
// naming the file to stderr and returns false.
bool save_snapshot(App& app, const std::string& path);

// Saves the object (save_object_as) to `path`. On failure shows "Cannot write
// FILE." with the error icon, prints the reason to stderr and returns false;
// any file of that name is then left as it was.
bool save_object_file(App& app, const std::string& path);

// Prints "vertices V faces F edges E mode M" and a line break.
void print_stats(const App& app, std::FILE* out);
