// The inner step of the blocked Householder least squares: a block of rows folded into a
// running upper triangle by one reflection per column.
#pragma once

namespace zota {

// Rows in a block; column j of a block starts at element j * kFoldBlockRows.
constexpr long kFoldBlockRows = 256;

// Folds the block (m <= kFoldBlockRows rows, p columns) into r (p x p, row-major, upper
// triangle), overwriting the block. Each inner product sums its terms in four partial sums by
// row modulo 4, the rows past the last multiple of 4 going into the first, and adds them as
// (s0 + s1) + (s2 + s3); both precisions follow that order, so the double fold gives the same
// bits whichever kernel the processor runs.
void FoldBlock(double* r, double* block, long m, long p);
void FoldBlock(long double* r, long double* block, long m, long p);

}  // namespace zota
