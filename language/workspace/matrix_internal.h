// What the MATRIX files share about series elements (arrays of series), kept apart so
// that only one file needs the series classes.
#pragma once

namespace zota {

// An element series of a LOCAL array is itself local.
void MarkSeriesElementLocal(void* element);
// Releases an element series that is not dropped yet: its data, its table slot and its
// registration, with the change notice to the windows.
void DropSeriesElement(void* element);

}  // namespace zota
