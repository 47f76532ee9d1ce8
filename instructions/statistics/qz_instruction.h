// QZ: the generalised real Schur decomposition of a pair of square matrices.
#pragma once

namespace zota {

void QZDecomp();

}  // namespace zota
