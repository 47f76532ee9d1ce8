// The graph settings instructions: GRPARM (graph parameters and styles), GSAVE (automatic
// saving of finished graphs) and GRTEXT (text placed on the graph being drawn).
#pragma once

namespace zota {

void GRParmInstruction();
void GSaveInstruction();
void GRTextInstruction();

}  // namespace zota
