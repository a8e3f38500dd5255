// The anchor members of View, kept beside the layout engine so View.h stays light.
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/View.h"

namespace ui {

// Each of these ten members hands sharedView() to the LayoutAnchor factory of the same name and
// returns the result by value, so nothing is cached in these members and a further kind of anchor
// needs its factory there first.
LayoutAnchor View::leadingAnchor() { return LayoutAnchor::leadingAnchor(sharedView()); }
LayoutAnchor View::trailingAnchor() { return LayoutAnchor::trailingAnchor(sharedView()); }
// Left and right stay separate from leading and trailing here; no mapping between them happens at
// this level.
LayoutAnchor View::leftAnchor() { return LayoutAnchor::leftAnchor(sharedView()); }
LayoutAnchor View::rightAnchor() { return LayoutAnchor::rightAnchor(sharedView()); }
LayoutAnchor View::topAnchor() { return LayoutAnchor::topAnchor(sharedView()); }
LayoutAnchor View::bottomAnchor() { return LayoutAnchor::bottomAnchor(sharedView()); }
LayoutAnchor View::widthAnchor() { return LayoutAnchor::widthAnchor(sharedView()); }
LayoutAnchor View::heightAnchor() { return LayoutAnchor::heightAnchor(sharedView()); }
LayoutAnchor View::centerXAnchor() { return LayoutAnchor::centerXAnchor(sharedView()); }
LayoutAnchor View::centerYAnchor() { return LayoutAnchor::centerYAnchor(sharedView()); }

}  // namespace ui
