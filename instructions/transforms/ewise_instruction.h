// EWISE: every element of an existing array defined by an expression in its subscripts.
#pragma once

namespace zota {

void EWiseInstruction();

}  // namespace zota
