// The one general sort: a heap sort with the caller's comparison, showing progress for
// large inputs. Not stable.
#pragma once

namespace zota {

// Negative, zero or positive as a is below, equal to or above b.
using SortCompare = int (*)(void* a, void* b, void* context);

// Sorts count elements of width bytes in place, ascending by compare.
void SortArray(void* base, long count, long width, SortCompare compare, void* context);

// Elements are doubles: -1 when a - b is negative, 1 when it is otherwise nonzero (also
// when it is not a number), else 0.
int DoubleCompare(void* a, void* b, void* context);
// Elements are pointers to 64-bit integers; compares the integers pointed to.
int IntegerPtrCompare(void* a, void* b, void* context);

}  // namespace zota
