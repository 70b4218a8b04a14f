#pragma once
// The "mot. blur" pass over the frame_buffer.

#include <cstdint>

// One pass in place over a width x height frame (width a multiple of 4), in
// groups of four pixels taken as one sequence in memory order: row 0 becomes 0;
// every group from the start of row 1 to the end of row height - 4 becomes
// avg(avg(below, above), avg(left, right)) less 1 in every byte (stopping at 0),
// where above and left are already blurred and below and right not yet, and avg
// is the per-byte average rounded up; row height - 3 becomes 0; the last two
// rows stay. A frame of fewer than 4 rows becomes 0.
void motion_blur(uint32_t* frame, int width, int height);
