// How messages name an operator that has no handler for its operands.
#pragma once

#include <string>

namespace zota {

// "+ of LIST[REAL] and REAL": the operator's symbol and the types of its operands on the
// evaluator's stack; "The operation" for an opcode no operator row carries.
std::string DescribeOperator(int opcode);

}  // namespace zota
