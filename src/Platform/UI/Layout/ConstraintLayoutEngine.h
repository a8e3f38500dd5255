#pragma once
// Solves the layout constraints of a view tree and writes the frames. Registered as the
// View's constraint and fitting-size hooks whenever a constraint is made.
//
// A pass starts at the nearest ancestor whose frame is its own (autoresizing translated,
// or the top of the tree): that view is fixed at its bounds, descendants that opted out of
// autoresizing translation are unknowns, other views are fixed where they are. Intrinsic
// sizes enter with the views' hugging and compression-resistance priorities.

#include "Platform/UI/Geometry.h"

namespace ui {

class View;

class ConstraintLayoutEngine {
public:
    static void install();
    static void layoutView(View& view);
    // The size the view's own and inner constraints give it when pulled (weakly) towards
    // the target size; LayoutFittingCompressedSize gives the smallest.
    static Size fittingSizeOfView(View& view, Size targetSize);
    // Unsatisfiable required constraints met in passes so far (each is skipped and logged).
    static long conflictCount();
};

}  // namespace ui
