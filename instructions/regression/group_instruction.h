// GROUP: defines a model from equations, formulas and other models.
#pragma once

namespace zota {

void GroupInstruction();

}  // namespace zota
