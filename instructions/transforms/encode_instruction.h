// ENCODE: series that are weighted sums of a regressor list, each remembering its weights.
#pragma once

namespace zota {

void EncodeInstruction();

}  // namespace zota
