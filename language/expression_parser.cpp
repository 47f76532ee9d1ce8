// The expression parser. Placeholder until the parser lands.
#include "language/expression_parser.h"

#include "base/messages.h"

namespace zota {

// Minimal expression parser: constructing an EParser allocates an empty State, which must be
// complete before the constructor's new, while the result accessors return fixed zero, empty or
// null values and ParseFromText returns 0 without reading its text.
struct EParser::State {};

EParser* parser = nullptr;
int64_t* RPNCode = nullptr;

EParser::EParser() : state_(new State) {}
EParser::~EParser() = default;

int EParser::DoExpression(ETYPECODE, short, TextSource*) { error(306, "expressions"); }
ETYPECODE EParser::ResultType() const { return 0; }
const char* EParser::FirstOperandName() const { return ""; }
const int64_t* EParser::NestedBlocks() const { return nullptr; }
int64_t EParser::NestedBlockCells() const { return 0; }

int ParseFromText(ETYPECODE, const char*) { return 0; }

}  // namespace zota
