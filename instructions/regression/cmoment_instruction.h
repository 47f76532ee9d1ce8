// CMOMENT: computes and keeps the cross-moment matrix of a variable list.
#pragma once

namespace zota {

void CMomentInstruction();

}  // namespace zota
