#pragma once
// The env_map by columns, as the bump fillers read it: their environment
// position's s gives the row, and it steps along a screen row, so the eight
// pixels of a group read eight rows of about one column: by columns those are
// neighbouring words, read in one load.

#include <cstdint>

// Writes columns[c x 512 + r] = env[r x 512 + c] for every row r and column c
// of the 512 x 512 maps, which do not overlap. Every change to the env_map
// must be followed by this call before a bump span reads the columns.
void build_env_columns(const uint32_t* env, uint32_t* columns);
