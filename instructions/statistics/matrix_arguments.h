// Square REAL matrix arguments of the decomposition instructions: the checks every one
// makes, and the elements as a full column-major copy whatever the declared form.
#pragma once

#include <vector>

namespace zota {

class MATRIX;

// The matrix a parameter names, checked: absent, 403 (instruction, what); destroyed, 615;
// without data, 601; not square, 603 (rows, columns, instruction, expected). n receives
// the order.
MATRIX* SquareParameter(long slot, const char* instruction, const char* what,
                        const char* expected, long* n);
// A square matrix (checked as above without the 403) that must be n x n.
MATRIX* SquareMatching(MATRIX* m, long n, const char* instruction, const char* expected);
// The n x n elements column by column; a SYMMETRIC or PACKED matrix is filled from its
// lower triangle.
std::vector<double> FullElements(const MATRIX* m, long n);
// An output matrix dimensioned n x n (or a vector of n when columns is 1) for writing;
// null when the option or parameter names none.
double* OutputMatrix(MATRIX* m, long rows, long columns);

}  // namespace zota
