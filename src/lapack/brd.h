// The reflector shift of orgbr, in device memory.
#pragma once

#include "orvadev/Complex.h"

namespace orva {

// On the n x n matrix A: for uplo 'L' (generating Q) every row from 1 to n - 1 moves one column
// to the right, column 0 keeping its values; for uplo 'U' (generating P^T) each column j from 2
// to n - 1 moves one row down within rows 0 to j - 1, row 0 keeping its value and the diagonal
// and below untouched. Row 0 and column 0 are then the caller's to fill. Does nothing for n <= 1
// or any other letter, lower case included; checks nothing. Float and Complex<float>.
template <class T>
void OrgbrCopy(char uplo, int n, T* A, int lda);

}  // namespace orva
