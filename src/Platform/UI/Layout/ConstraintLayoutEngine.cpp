/*
 * Turns the constraints of a view tree into a linear system and writes the solved frames back to
 * the views. layoutView climbs to a fixed root, then collect flattens the tree into a Pass, where
 * positions are expressions in the root's coordinates. solve feeds intrinsic sizes and constraints
 * to the Solver, and the values it yields become frames relative to the parents. While collecting,
 * the pass also records its inputs; if they equal those stored for the same root, the old frames
 * are applied without solving. fittingSizeOfView shares collect and solve but makes the root's
 * size an unknown, bypasses the cache and moves no view.
 */
#include "Platform/UI/Layout/ConstraintLayoutEngine.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Layout/Solver.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {

using layout::Expression;
using layout::Solver;
using layout::Variable;

// Root and Fixed views enter the system as known rectangles; only Unknown ones get variables,
// intrinsic constraints and a frame written back.
enum class NodeKind { Root, Unknown, Fixed };

struct Node {
    std::shared_ptr<View> view;
    NodeKind kind = NodeKind::Fixed;
    // Index into Pass::nodes; stays -1 for the root and for views outside its subtree.
    int parent = -1;
    // Position and size in the root's coordinates, not the parent's, so attributes of views at
    // different depths can be related directly.
    Expression x, y, w, h;
    Size intrinsic{ViewNoIntrinsicMetric, ViewNoIntrinsicMetric};  // unknowns only
};

// One solve: the views taking part (in tree order, parents first) and the constraints.
struct Pass {
    std::shared_ptr<View> root;
    std::vector<Node> nodes;
    // Maps a view to its slot in nodes; collect and solve look constraint items up here.
    std::unordered_map<const View*, int> index;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints;
    // Everything the solution depends on, to skip a solve whose inputs did not change.
    std::vector<double> numbers;
    // Raw addresses serve only for comparison. Together with numbers they form the key that
    // layoutView compares element by element, so the order in which collect appends matters.
    std::vector<const void*> pointers;
};

struct CachedPass {
    // The cache is keyed by raw address, which a later view could reuse; this weak reference tells
    // whether the entry still belongs to the same live view.
    std::weak_ptr<View> root;
    std::vector<double> numbers;
    std::vector<const void*> pointers;
    // Frames in parent coordinates, ready for setFrame; weak, so the cache does not keep views
    // alive.
    std::vector<std::pair<std::weak_ptr<View>, Rect>> frames;
};

std::unordered_map<const View*, CachedPass>& cache() {
    static std::unordered_map<const View*, CachedPass> passes;
    return passes;
}

// Grows over the whole run, counting failures from layout and fitting passes alike; nothing here
// resets it.
long& conflicts() {
    static long count = 0;
    return count;
}

// Builds an edge, centre or size from the node's four expressions: with x = 10 and w = 40, Right
// is 50 and CenterX is 30. Leading and Trailing are treated as Left and Right, and Baseline as the
// bottom edge.
Expression attributeExpression(const Node& n, LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Leading: return n.x;
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing: return n.x + n.w;
        case LayoutAttribute::Width: return n.w;
        case LayoutAttribute::CenterX: return n.x + n.w / 2;
        case LayoutAttribute::Top: return n.y;
        case LayoutAttribute::Bottom:
        case LayoutAttribute::Baseline: return n.y + n.h;
        case LayoutAttribute::Height: return n.h;
        case LayoutAttribute::CenterY: return n.y + n.h / 2;
        case LayoutAttribute::NotAnAttribute: break;
    }
    return Expression();
}

void addRect(Pass& p, const Rect& r) {
    p.numbers.insert(p.numbers.end(), {r.origin.x, r.origin.y, r.size.width, r.size.height});
}

// Appends the node and its part of the cache key in one step, so a view that is added, removed,
// reordered or switched between fixed and unknown changes the key. May reallocate nodes, which
// invalidates references into it.
int addNode(Pass& p, Node node) {
    int i = static_cast<int>(p.nodes.size());
    p.index.emplace(node.view.get(), i);
    p.pointers.push_back(node.view.get());
    p.numbers.push_back(static_cast<double>(node.kind));
    if (node.kind == NodeKind::Unknown) {
        // Measured once per pass: text views measure their text for it.
        node.intrinsic = node.view->intrinsicContentSize();
        Size s = node.intrinsic;
        p.numbers.insert(p.numbers.end(),
                         {s.width, s.height,
                          node.view->contentHuggingPriorityForAxis(LayoutConstraintAxis::Horizontal),
                          node.view->contentHuggingPriorityForAxis(LayoutConstraintAxis::Vertical),
                          node.view->contentCompressionResistancePriorityForAxis(LayoutConstraintAxis::Horizontal),
                          node.view->contentCompressionResistancePriorityForAxis(LayoutConstraintAxis::Vertical)});
    }
    p.nodes.push_back(std::move(node));
    return i;
}

Node unknownNode(const std::shared_ptr<View>& view, int parent) {
    Node n;
    n.view = view;
    n.kind = NodeKind::Unknown;
    n.parent = parent;
    n.x = Variable("x");
    n.y = Variable("y");
    n.w = Variable("w");
    n.h = Variable("h");
    return n;
}

// The root's subtree in its own coordinates (frames chained, transforms ignored, as the
// constraints speak of untransformed frames).
void collect(Pass& p, const std::shared_ptr<View>& root, bool fitting) {
    p.root = root;
    Node r;
    if (fitting) {
        r = unknownNode(root, -1);
        // A fitting pass asks only for a size, so the root is pinned at the origin while its width
        // and height stay variable.
        r.x = Expression(0);
        r.y = Expression(0);
    } else {
        r.view = root;
        r.kind = NodeKind::Root;
        r.w = Expression(root->bounds().size.width);
        r.h = Expression(root->bounds().size.height);
        addRect(p, Rect(0, 0, root->bounds().size.width, root->bounds().size.height));
    }
    addNode(p, std::move(r));
    // The list grows while it is walked, giving breadth-first order: a parent's expressions exist
    // before its children need them. Nodes are reached by index because addNode may move them.
    for (std::size_t i = 0; i < p.nodes.size(); ++i) {
        auto subs = p.nodes[i].view->subviews();
        for (auto& sub : subs) {
            int parent = static_cast<int>(i);
            if (!sub->translatesAutoresizingMaskIntoConstraints()) {
                addNode(p, unknownNode(sub, parent));
                continue;
            }
            Node n;
            n.view = sub;
            n.parent = parent;
            Rect f = sub->frame();
            // When the parent is unknown its variable is carried along, so a fixed child moves
            // with it: parent x plus 12, whatever x turns out to be.
            n.x = p.nodes[i].x + f.origin.x;
            n.y = p.nodes[i].y + f.origin.y;
            n.w = Expression(f.size.width);
            n.h = Expression(f.size.height);
            addRect(p, f);
            addNode(p, std::move(n));
        }
    }

    // A constraint found on more than one holder is taken once; otherwise it would enter the
    // solver twice.
    std::unordered_set<const LayoutConstraint*> seen;
    auto take = [&](const View& holder) {
        for (auto& c : holder.constraints())
            if (c && seen.insert(c.get()).second) p.constraints.push_back(c);
    };
    // Views outside the tree are appended further down, and their own constraints are not
    // gathered.
    std::size_t inTree = p.nodes.size();
    for (std::size_t i = 0; i < inTree; ++i) take(*p.nodes[i].view);
    if (!fitting)
        for (auto v = root->superview(); v; v = v->superview()) take(*v);

    auto isUnknown = [&](const View* v) {
        auto it = p.index.find(v);
        return it != p.index.end() && p.nodes[it->second].kind == NodeKind::Unknown;
    };
    std::vector<std::shared_ptr<LayoutConstraint>> kept;
    for (auto& c : p.constraints) {
        auto first = c->firstItem();
        auto second = c->secondItem();
        // Items can be gone by now. A constraint that names a second attribute but has lost its
        // second view is dropped instead of being read as a plain constant.
        if (!first || (c->secondAttribute() != LayoutAttribute::NotAnAttribute && !second)) continue;
        // Between two views that are both fixed there is nothing to solve.
        if (!isUnknown(first.get()) && !(second && isUnknown(second.get()))) continue;
        bool usable = true;
        for (auto& item : {first, second}) {
            if (!item || p.index.count(item.get())) continue;
            if (fitting) {
                usable = false;  // nothing outside the measured view has a place yet
                break;
            }
            // A view outside the pass stays where it is.
            Node n;
            n.view = item;
            // Its rectangle joins the key through addRect, so the pass is solved again if that
            // view moves relative to the root.
            Rect f = item->convertRectToView(item->bounds(), root.get());
            n.x = Expression(f.origin.x);
            n.y = Expression(f.origin.y);
            n.w = Expression(f.size.width);
            n.h = Expression(f.size.height);
            addRect(p, f);
            addNode(p, std::move(n));
        }
        if (!usable) continue;
        // Only constraints that survive the filter reach the key, so a change to a dropped one
        // does not force a new solve.
        p.pointers.push_back(c.get());
        p.numbers.insert(p.numbers.end(), {c->constant(), c->multiplier(), static_cast<double>(c->priority())});
        kept.push_back(c);
    }
    p.constraints = std::move(kept);
}

// Turns an intrinsic size into two opposing inequalities per axis. For a width of 80, compression
// resistance asks for w >= 80 and hugging for w <= 80, so stretching the view to 100 violates only
// the hugging side. An axis without an intrinsic metric adds nothing.
void addIntrinsicConstraints(Solver& s, const Node& n) {
    Size size = n.intrinsic;
    struct Axis {
        Float value;
        const Expression& extent;
        LayoutConstraintAxis axis;
    };
    for (Axis a : {Axis{size.width, n.w, LayoutConstraintAxis::Horizontal}, Axis{size.height, n.h, LayoutConstraintAxis::Vertical}}) {
        if (a.value == ViewNoIntrinsicMetric) continue;
        double resist = layout::strength::fromPriority(n.view->contentCompressionResistancePriorityForAxis(a.axis));
        double hug = layout::strength::fromPriority(n.view->contentHuggingPriorityForAxis(a.axis));
        s.addConstraint(layout::Constraint(a.extent - a.value, layout::Relation::GreaterOrEqual, resist));
        s.addConstraint(layout::Constraint(a.extent - a.value, layout::Relation::LessOrEqual, hug));
    }
}

// Where the coordinates of a constraint start: the bounds origin of its items' nearest
// common ancestor, in the pass's coordinates. Only a multiplier on positions can tell.
std::pair<Expression, Expression> spaceOrigin(const Pass& p, const View* first, const View* second) {
    const View* space = first;
    if (second) {
        std::unordered_set<const View*> chain;
        // The chain starts with the first view itself, so if the second lies inside it, the first
        // view is the common space.
        for (const View* v = first; v; v = v->superview().get()) chain.insert(v);
        space = nullptr;
        for (const View* v = second; v && !space; v = v->superview().get())
            if (chain.count(v)) space = v;
    }
    if (!space) return {Expression(), Expression()};
    if (auto it = p.index.find(space); it != p.index.end()) return {p.nodes[it->second].x, p.nodes[it->second].y};
    // The ancestor lies above the root, so its origin is found in reverse: if the root's origin is
    // at (30, 40) in that space, the space starts at (-30, -40) in pass coordinates.
    Point o = p.root->convertPointToView(Point{0, 0}, space);
    return {Expression(-o.x), Expression(-o.y)};
}


// Adds each constraint in the form lhs - rhs related to zero. Relies on collect having given every
// item of a kept constraint a node, since index.at throws for a missing one.
void solve(Pass& p, Solver& s) {
    for (auto& n : p.nodes)
        if (n.kind == NodeKind::Unknown) addIntrinsicConstraints(s, n);
    for (auto& c : p.constraints) {
        const Node& first = p.nodes[p.index.at(c->firstItem().get())];
        Expression lhs = attributeExpression(first, c->firstAttribute());
        Expression rhs(c->constant());
        if (auto second = c->secondItem()) {
            Expression other = attributeExpression(p.nodes[p.index.at(second.get())], c->secondAttribute());
            // With multiplier 1 the shift would cancel out on both sides. With 2, an ancestor
            // starting at 100 and a second edge at 150, the edge counts as 50, doubles to 100, and
            // the first edge lands at 200 instead of 300.
            if (c->multiplier() != 1 && !layoutAttributeIsDimension(c->firstAttribute())) {
                auto origin = spaceOrigin(p, first.view.get(), second.get());
                const Expression& shift = layoutAttributeIsHorizontal(c->firstAttribute()) ? origin.first : origin.second;
                lhs -= shift;
                other -= shift;
            }
            rhs = other * c->multiplier() + c->constant();
        }
        layout::Relation rel = c->relation() == LayoutRelation::Equal ? layout::Relation::Equal
                               : c->relation() == LayoutRelation::LessThanOrEqual ? layout::Relation::LessOrEqual
                                                                                   : layout::Relation::GreaterOrEqual;
        // A refused constraint is counted and logged, and the loop goes on, so the remaining ones
        // still shape the result.
        if (!s.addConstraint(layout::Constraint(lhs - rhs, rel, layout::strength::fromPriority(c->priority())))) {
            ++conflicts();
            std::fprintf(stderr, "Unable to simultaneously satisfy constraints; breaking %s\n", c->description().c_str());
        }
    }
}

// Views that have died are skipped, and a frame that already matches is not set again, which
// avoids needless setFrame calls.
void applyFrames(const std::vector<std::pair<std::weak_ptr<View>, Rect>>& frames) {
    for (auto& [weak, frame] : frames)
        if (auto v = weak.lock(); v && v->frame() != frame) v->setFrame(frame);
}

}  // namespace

// Called for every new constraint (views are main-thread objects), so the engine is back in
// place even after someone swapped the hooks out.
void ConstraintLayoutEngine::install() {
    View::setConstraintLayoutHook([](View& v) { layoutView(v); });
    View::setFittingSizeHook([](View& v, Size target) { return fittingSizeOfView(v, target); });
}

long ConstraintLayoutEngine::conflictCount() { return conflicts(); }

void ConstraintLayoutEngine::layoutView(View& view) {
    // An unknown view cannot anchor a pass, so the climb ends at a view that owns its frame or has
    // no superview.
    std::shared_ptr<View> root = view.sharedView();
    while (!root->translatesAutoresizingMaskIntoConstraints() && root->superview()) root = root->superview();

    Pass p;
    collect(p, root, false);
    auto& passes = cache();
    // Only entries whose root has died are removed, so the map can stay above 64 while that many
    // roots are alive.
    if (passes.size() > 64) {
        for (auto it = passes.begin(); it != passes.end();)
            it = it->second.root.expired() ? passes.erase(it) : std::next(it);
    }
    auto hit = passes.find(root.get());
    if (hit != passes.end() && !hit->second.root.expired() && hit->second.root.lock() == root &&
        hit->second.numbers == p.numbers && hit->second.pointers == p.pointers) {
        // The current frames of unknown views are not part of the key, so a view moved from
        // outside is put back here without a solve.
        applyFrames(hit->second.frames);
        return;
    }
    // Without a usable constraint the frames stay as they were set; an intrinsic size alone does
    // not resize a view here.
    if (p.constraints.empty()) return;

    Solver s;
    solve(p, s);
    // Must run before value() is read below; it copies the solution into the variables.
    s.updateVariables();
    CachedPass cached;
    cached.root = root;
    for (auto& n : p.nodes) {
        if (n.kind != NodeKind::Unknown) continue;
        const Node& parent = p.nodes[n.parent];
        // Back from root to parent coordinates: x = 130 in a parent at 100 gives 30. The parent
        // index is valid because in a layout pass an unknown node always comes from the subview
        // walk.
        Rect frame(n.x.value() - parent.x.value(), n.y.value() - parent.y.value(), n.w.value(), n.h.value());
        cached.frames.emplace_back(n.view, frame);
    }
    // Writing may re-enter layout of the views moved; the cache makes that a no-op.
    cached.numbers = std::move(p.numbers);
    cached.pointers = std::move(p.pointers);
    // Setting frames can re-enter layoutView, which may replace or erase cache entries, so the
    // loop runs over its own copy.
    auto frames = cached.frames;
    passes[root.get()] = std::move(cached);
    applyFrames(frames);
}

Size ConstraintLayoutEngine::fittingSizeOfView(View& view, Size targetSize) {
    std::shared_ptr<View> root = view.sharedView();
    Pass p;
    collect(p, root, true);
    // With nothing to solve, an axis takes the intrinsic size where there is one and the current
    // bounds otherwise.
    if (p.constraints.empty()) {
        Size intrinsic = view.intrinsicContentSize();
        Size s = view.bounds().size;
        if (intrinsic.width != ViewNoIntrinsicMetric) s.width = intrinsic.width;
        if (intrinsic.height != ViewNoIntrinsicMetric) s.height = intrinsic.height;
        return s;
    }
    Solver s;
    solve(p, s);
    const Node& r = p.nodes.front();
    // The pull towards the target is meant to yield to stronger constraints: with a target width
    // of 0 and contents that require 120, the result is 120.
    double pull = layout::strength::fromPriority(LayoutPriorityFittingSizeLevel);
    s.addConstraint(layout::Constraint(r.w - targetSize.width, layout::Relation::Equal, pull));
    s.addConstraint(layout::Constraint(r.h - targetSize.height, layout::Relation::Equal, pull));
    s.updateVariables();
    return Size{r.w.value(), r.h.value()};
}

}  // namespace ui
