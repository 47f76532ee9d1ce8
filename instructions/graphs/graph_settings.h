// The graph settings instructions: GRPARM (graph parameters and styles), GSAVE (automatic
// saving of finished graphs) and GRTEXT (text placed on the graph being drawn).
#pragma once

#include <memory>

#include "graphics/graph_document.h"

namespace zota {

void GRParmInstruction();
void GSaveInstruction();
void GRTextInstruction();

// What happens to every finished graph: saved when GSAVE or ENVIRONMENT asked for it.
void SaveFinishedGraph(const std::shared_ptr<EGraphDoc>& graph);

}  // namespace zota
