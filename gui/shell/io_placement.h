// Where the input and output windows go: halves of the work zone (stacked or side by side),
// and the two arrangements that make an input window and an output window of their own.
#pragma once

#include <QRect>

namespace zota {

class EDocument;

// Input and output one above the other (the default), else side by side: the split last
// chosen (GUI thread).
bool& SplitStacked();

// 0 input position, 1 output, 2 the lower-right quarter, in a zone of width by height from
// its top left. Other values give an empty rectangle.
QRect PlacementFrame(int where, bool stacked, int width, int height);
// Moves the document's window there (the work zone of the main screen); other values do
// nothing.
void StandardPlacement(EDocument* doc, int where);
// Gives the input and the output a window each and places them; the input ends in front.
void SplitIOWindows(bool stacked);

// The function-picking dialog of the program windows' tool 16 (the interpreter dialogs).
void RunFunctionPick();

}  // namespace zota
