#pragma once
// The exact inverse of a 3 x 3 matrix.

// Writes the adjugate of m divided by its determinant (each entry one exact
// single-precision division) into `inverse`. Returns false, leaving `inverse`
// untouched, when the determinant is zero or not finite. m == inverse is
// allowed.
bool invert_matrix3(const float m[3][3], float inverse[3][3]);
