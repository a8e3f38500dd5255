/*
 * Checks views alone and inside windows: geometry under transforms, hit testing, coordinate
 * conversion, editing the tree, layout passes, inherited tint and the responder chain. The tests
 * build their own trees and use no fixture, so state outside a tree, such as the static constraint
 * hook, has to be put back by the test that changes it. Layout is mostly forced with
 * layoutIfNeeded(); the test for the queued pass uses a virtual clock and drains the main queue
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::View;

// The tag tells views apart in expected values, so a failing check prints a readable number and
// not a pointer.
std::shared_ptr<View> tagged(long tag, Rect frame) {
    auto v = View::create(frame);
    v->setTag(tag);
    return v;
}

// Compares with a tolerance because a rotation by M_PI / 2 is not exact in floating point: its
// cosine comes out as a tiny number instead of 0.
void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// Counts layout passes and records tree hooks.
class ProbeView : public View {
public:
    static std::shared_ptr<ProbeView> create(Rect frame = {}) { return ui::make<ProbeView>(frame); }
    int layouts = 0;
    std::vector<std::string> events;
    std::shared_ptr<View> child;  // made in init(), where shared_from_this works

    // The base layout runs first and the pass is counted afterwards, so layouts is the number of
    // finished passes.
    void layoutSubviews() override {
        View::layoutSubviews();
        ++layouts;
    }
    // The argument is the destination, and null means that the view is being removed. That is how
    // one hook yields two different event names.
    void willMoveToSuperview(View* s) override { events.push_back(s ? "willMoveToSuperview" : "willMoveToNil"); }
    // The did hooks get no argument and read the current superview or window, so the tree must
    // already be updated when they run.
    void didMoveToSuperview() override { events.push_back(superview() ? "didMoveToSuperview" : "didMoveToNil"); }
    void willMoveToWindow(ui::Window* w) override { events.push_back(w ? "willMoveToWindow" : "willLeaveWindow"); }
    void didMoveToWindow() override { events.push_back(window() ? "didMoveToWindow" : "didLeaveWindow"); }

protected:
    explicit ProbeView(Rect frame) : View(frame) {}
    // ui::make runs this after construction. The constructor could not add the child, because
    // shared_from_this needs an owning shared pointer that does not exist yet at that point.
    void init() override {
        View::init();
        child = View::create(Rect(0, 0, 1, 1));
        addSubview(child);
    }
};

TEST(View, MakeRunsInitWithSharedOwnership) {
    auto probe = ProbeView::create(Rect(0, 0, 10, 10));
    ASSERT_TRUE(probe->child);
    EXPECT_EQ(probe->child->superview(), probe);
}

TEST(View, FrameBoundsAndCenterFollowTransform) {
    auto v = View::create(Rect(10, 20, 100, 50));
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    expectPoint(v->center(), {60, 45});
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));

    // With the centre fixed at (60, 45) and the size doubled to 200 by 100, the frame's origin
    // becomes 60 - 100 = -40 and 45 - 50 = -5.
    v->setTransform(ui::AffineTransform::makeScale(2, 2));
    // Scaling about the centre: the frame grows around it, the bounds stay.
    EXPECT_EQ(v->frame(), Rect(-40, -5, 200, 100));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));

    v->setTransform(ui::AffineTransform::identity());
    // Resizing through the bounds also keeps the centre at (60, 45), so the new origin is 60 - 20
    // = 40 and 45 - 15 = 30.
    v->setBounds(Rect(0, 0, 40, 30));
    EXPECT_EQ(v->frame(), Rect(40, 30, 40, 30));  // the centre stays
}

TEST(View, HitTestingHonoursTransformsVisibilityAndBounds) {
    auto root = tagged(1, Rect(0, 0, 200, 200));
    auto plain = tagged(2, Rect(10, 10, 50, 50));
    auto scaled = tagged(3, Rect(100, 100, 20, 20));  // centre (110,110); doubled covers 90..130
    scaled->setTransform(ui::AffineTransform::makeScale(2, 2));
    auto hidden = tagged(4, Rect(150, 10, 40, 40));
    hidden->setHidden(true);
    auto faint = tagged(5, Rect(150, 60, 40, 40));
    // Not hidden, but so close to fully transparent that touches must pass through it.
    faint->setAlpha(0.005);
    auto inert = tagged(6, Rect(150, 110, 40, 40));
    inert->setUserInteractionEnabled(false);
    auto clipped = tagged(7, Rect(10, 150, 30, 30));
    auto overhang = tagged(8, Rect(20, 0, 40, 10));  // sticks out of its parent on the right
    clipped->addSubview(overhang);
    // Fills the whole root and is added first, so it lies behind its siblings. A point that the
    // others refuse then gives 9, which tells "fell through" apart from "outside the root", where
    // the result is 0.
    auto under = tagged(9, Rect(0, 0, 200, 200));
    for (auto& v : {under, plain, scaled, hidden, faint, inert, clipped}) root->addSubview(v);

    // In root coordinates the parent 7 covers x 10 to 40 and its child 8 covers x 30 to 70, both
    // from y 150. So (35, 155) hits 8, while (45, 155) lies on 8 but outside 7 and falls through
    // to 9. The point (200, 5) hits nothing because the right edge does not belong to the view.
    struct Case {
        Point p;
        long tag;  // 0: nothing
    } cases[] = {
        {{20, 20}, 2},    {{95, 95}, 3},   {{125, 125}, 3}, {{135, 135}, 9}, {{160, 20}, 9},
        {{160, 70}, 9},   {{160, 120}, 9}, {{35, 155}, 8},  {{45, 155}, 9},  {{15, 170}, 7},
        {{-1, 5}, 0},     {{200, 5}, 0},
    };
    for (const auto& c : cases) {
        auto hit = root->hitTestWithEvent(c.p, nullptr);
        SCOPED_TRACE("point " + std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        EXPECT_EQ(hit ? hit->tag() : 0, c.tag);
    }
    // An inert parent hides its children from touches.
    clipped->setUserInteractionEnabled(false);
    // The same point gave 8 before. Now neither the parent nor its child takes it, and the search
    // goes on to the sibling behind.
    EXPECT_EQ(root->hitTestWithEvent({35, 155}, nullptr)->tag(), 9);
}

TEST(View, ConvertsPointsAndRectsThroughTheTree) {
    auto window = ui::Window::create(Rect(0, 0, 320, 480));
    auto outer = View::create(Rect(10, 20, 200, 200));
    // A bounds origin of 50 shifts the content up: a point (x, y) in outer is at (x + 10, y - 50 +
    // 20) in the window.
    outer->setBounds(Rect(0, 50, 200, 200));  // scrolled down by 50
    auto inner = View::create(Rect(30, 60, 40, 40));
    inner->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
    window->addSubview(outer);
    outer->addSubview(inner);
    auto other = View::create(Rect(100, 100, 10, 10));
    window->addSubview(other);

    // inner's centre in outer is (50,80); in the window (60,50).
    expectPoint(inner->convertPointToView({20, 20}, nullptr), {60, 50});
    expectPoint(inner->convertPointToView({20, 20}, window.get()), {60, 50});
    // (40,20) is 20 right of the centre; a quarter turn puts it 20 below.
    expectPoint(inner->convertPointToView({40, 20}, outer.get()), {50, 100});
    // Goes on from the point above: (50, 100) in outer is (60, 70) in the window, and taking off
    // other's origin (100, 100) leaves (-40, -30). The next line runs the same way back.
    expectPoint(inner->convertPointToView({40, 20}, other.get()), {-40, -30});
    expectPoint(inner->convertPointFromView({-40, -30}, other.get()), {40, 20});
    // The window point (10, 20) is outer's top left corner, which in its own coordinates is the
    // bounds origin (0, 50), not (0, 0).
    expectPoint(outer->convertPointFromView({10, 20}, nullptr), {0, 50});

    // Relative to inner's centre the rect spans x -20 to 20 and y -20 to -10. The quarter turn
    // maps (x, y) to (-y, x), giving x 10 to 20 and y -20 to 20. Adding the centre (50, 80) gives
    // x 60 to 70 and y 60 to 100, so width and height change places.
    Rect r = inner->convertRectToView(Rect(0, 0, 40, 10), outer.get());
    EXPECT_NEAR(r.origin.x, 60, 1e-9);
    EXPECT_NEAR(r.origin.y, 60, 1e-9);
    EXPECT_NEAR(r.size.width, 10, 1e-9);
    EXPECT_NEAR(r.size.height, 40, 1e-9);

    // Outside a window, nullptr means the top of the view's own tree.
    auto loose = View::create(Rect(5, 5, 50, 50));
    // loose is the top of this tree, so the result is in its coordinates: its own origin (5, 5) is
    // not added.
    auto leaf = View::create(Rect(1, 2, 3, 4));
    loose->addSubview(leaf);
    expectPoint(leaf->convertPointToView({0, 0}, nullptr), {1, 2});
}

TEST(View, ViewWithTagSearchesSelfAndWholeSubtree) {
    auto root = tagged(1, {});
    auto a = tagged(2, {});
    auto b = tagged(3, {});
    // Shares tag 3 with b but sits deeper, which shows whether the search finishes a's subtree
    // before it turns to b.
    auto deep = tagged(3, {});
    root->addSubview(a);
    a->addSubview(deep);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(3), deep);  // depth first, in subview order
    EXPECT_EQ(b->viewWithTag(3), b);
    EXPECT_EQ(root->viewWithTag(42), nullptr);
}

// Returns the subviews' tags as one string, from back to front, and checks on the way that the
// layers agree. Layers without a delegate view belong to no subview and are skipped. Tags need to
// be single digits, or the string would be ambiguous.
std::string order(const View& parent) {
    std::string s;
    for (auto& v : parent.subviews()) s += std::to_string(v->tag());
    // The layers must keep the same order, or drawing would not match.
    std::string layers;
    for (auto& l : parent.layer()->sublayers())
        if (l->delegateView()) layers += std::to_string(l->delegateView()->tag());
    EXPECT_EQ(s, layers);
    return s;
}

TEST(View, SubviewOrderingOperations) {
    auto p = View::create();
    auto v1 = tagged(1, {}), v2 = tagged(2, {}), v3 = tagged(3, {}), v4 = tagged(4, {});
    p->addSubview(v1);
    p->addSubview(v2);
    p->addSubview(v3);
    EXPECT_EQ(order(*p), "123");
    p->addSubview(v1);  // again: moves to the front
    EXPECT_EQ(order(*p), "231");
    // The index counts from the back: 4 goes in at position 1 of "231", giving "2431".
    p->insertSubviewAtIndex(v4, 1);
    EXPECT_EQ(order(*p), "2431");
    // The view is taken out before it is placed again: "2431" without 2 is "431", and 2 directly
    // above 3 gives "4321".
    p->insertSubviewAboveSubview(v2, v3);
    EXPECT_EQ(order(*p), "4321");
    p->insertSubviewBelowSubview(v1, v4);
    EXPECT_EQ(order(*p), "1432");
    p->bringSubviewToFront(v4);
    EXPECT_EQ(order(*p), "1324");
    p->sendSubviewToBack(v2);
    EXPECT_EQ(order(*p), "2134");
    // Only the two named places change: the ends of "2134" swap and the middle stays, giving
    // "4132".
    p->exchangeSubviewAtIndexWithSubviewAtIndex(0, 3);
    EXPECT_EQ(order(*p), "4132");
    p->exchangeSubviewAtIndexWithSubviewAtIndex(0, 9);  // out of range: nothing
    EXPECT_EQ(order(*p), "4132");
    // Unlike the exchange above, an insertion beyond the end is not ignored: the view goes to the
    // front.
    p->insertSubviewAtIndex(tagged(5, {}), 99);
    EXPECT_EQ(order(*p), "41325");
    v3->removeFromSuperview();
    EXPECT_EQ(order(*p), "4125");
    EXPECT_EQ(v3->superview(), nullptr);

    // Moving to another parent takes it out of the first.
    auto q = View::create();
    q->addSubview(v1);
    EXPECT_EQ(order(*p), "425");
    EXPECT_TRUE(v1->isDescendantOfView(q.get()));
    EXPECT_FALSE(v1->isDescendantOfView(p.get()));

    // A view cannot become its own ancestor's parent.
    v1->addSubview(q);
    EXPECT_EQ(q->superview(), nullptr);
}

TEST(View, TreeHooksRunAroundMoves) {
    auto window = ui::Window::create(Rect(0, 0, 100, 100));
    auto probe = ProbeView::create();
    auto loose = View::create();
    loose->addSubview(probe);
    // loose is in no window, so the window hooks stay silent. Adding the probe's own child in
    // init() left no events on the probe either.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"willMoveToSuperview", "didMoveToSuperview"}));
    probe->events.clear();
    window->addSubview(probe);
    // The probe goes straight from loose to the window, which counts as one move with no separate
    // removal. The window hooks are nested inside the superview hooks.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"willMoveToSuperview", "willMoveToWindow", "didMoveToWindow",
                                                       "didMoveToSuperview"}));
    EXPECT_EQ(probe->window(), window);
    // The window reaches the whole subtree, not just the view that was added.
    EXPECT_EQ(probe->child->window(), window);
    probe->events.clear();
    probe->removeFromSuperview();
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"willMoveToNil", "willLeaveWindow", "didLeaveWindow", "didMoveToNil"}));
    EXPECT_EQ(probe->child->window(), nullptr);
}

TEST(View, LayoutRunsOncePerNeededPass) {
    auto probe = ProbeView::create(Rect(0, 0, 100, 100));
    // A new view starts out needing layout, so this first call does a pass although nothing was
    // requested.
    probe->layoutIfNeeded();
    EXPECT_EQ(probe->layouts, 1);
    probe->layoutIfNeeded();
    EXPECT_EQ(probe->layouts, 1);  // nothing asked for

    // Two requests before a pass are merged into one, so the count rises from 1 to 2 and not to 3.
    probe->setNeedsLayout();
    probe->setNeedsLayout();
    probe->layoutIfNeeded();
    EXPECT_EQ(probe->layouts, 2);

    // A size change asks for layout; a move does not.
    probe->setFrame(Rect(5, 5, 100, 100));
    probe->layoutIfNeeded();
    EXPECT_EQ(probe->layouts, 2);
    probe->setFrame(Rect(5, 5, 120, 100));
    probe->layoutIfNeeded();
    EXPECT_EQ(probe->layouts, 3);

    // Children are laid out in the parent's pass.
    auto parent = View::create(Rect(0, 0, 200, 200));
    auto child = ProbeView::create();
    parent->addSubview(child);
    // Only the parent is asked. The pass goes down to the child, which is also new and needs
    // layout.
    parent->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 1);
}

TEST(View, LayoutPassRunsOnTheMainQueueForViewsInWindows) {
    // Declared first, so it is destroyed last and the window and probe never outlive the virtual
    // clock.
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create(Rect(0, 0, 100, 100));
    auto probe = ProbeView::create(Rect(0, 0, 10, 10));
    window->addSubview(probe);
    pf::testing::drainMain();
    EXPECT_EQ(probe->layouts, 1);
    probe->setNeedsLayout();
    probe->setNeedsLayout();
    // Requesting layout just marks the view. The count stays at 1 until the main queue is drained,
    // and then one pass serves both requests.
    EXPECT_EQ(probe->layouts, 1);
    pf::testing::drainMain();
    EXPECT_EQ(probe->layouts, 2);
}

TEST(View, AutoresizingFollowsTheSuperviewSize) {
    using namespace ui;
    // The parent gains 100 in width and 50 in height, and a single flexible part takes the whole
    // gain, so the height alone goes from 30 to 80. Several flexible parts share it in proportion
    // to their old sizes: 10, 50 and 40 double to 20, 100 and 80. With just the two margins
    // flexible, 10 of 50 parts go left, so x moves by 20 to 30.
    struct Case {
        unsigned mask;
        Rect expected;  // child starts at (10,20,50,30) in a 100x100 parent that grows to 200x150
    } cases[] = {
        {ViewAutoresizingNone, Rect(10, 20, 50, 30)},
        {ViewAutoresizingFlexibleWidth, Rect(10, 20, 150, 30)},
        {ViewAutoresizingFlexibleHeight, Rect(10, 20, 50, 80)},
        {ViewAutoresizingFlexibleLeftMargin, Rect(110, 20, 50, 30)},
        {ViewAutoresizingFlexibleTopMargin, Rect(10, 70, 50, 30)},
        {ViewAutoresizingFlexibleRightMargin | ViewAutoresizingFlexibleBottomMargin, Rect(10, 20, 50, 30)},
        // Shared in proportion: left margin 10, width 50, right margin 40.
        {ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleRightMargin,
         Rect(20, 20, 100, 30)},
        {ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleRightMargin, Rect(30, 20, 50, 30)},
    };
    for (const auto& c : cases) {
        auto parent = View::create(Rect(0, 0, 100, 100));
        auto child = View::create(Rect(10, 20, 50, 30));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Resizing the parent adjusts the child at once, with no layout pass in between. The child
        // must already be attached with its mask set.
        parent->setFrame(Rect(0, 0, 200, 150));
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
    // Turned off at the parent, nothing moves.
    auto parent = View::create(Rect(0, 0, 100, 100));
    auto child = View::create(Rect(10, 20, 50, 30));
    child->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    parent->setAutoresizesSubviews(false);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 200, 150));
    EXPECT_EQ(child->frame(), Rect(10, 20, 50, 30));
}

TEST(View, ConstraintHookRunsOnlyWhereConstraintsLive) {
    std::vector<View*> solved;
    // The hook is static and serves every view, and this one captures a local vector by reference.
    // It must be removed before the test returns, or a later layout would write to a dead vector.
    View::setConstraintLayoutHook([&](View& v) { solved.push_back(&v); });
    auto root = View::create(Rect(0, 0, 100, 100));
    auto withConstraints = View::create();
    auto plain = View::create();
    root->addSubview(withConstraints);
    root->addSubview(plain);
    // The solver's constraint type is not needed here: only its identity is stored.
    auto owner = std::make_shared<int>(0);
    // Uses the aliasing constructor of shared_ptr: it shares ownership of the int but presents its
    // address as a constraint pointer. That works only as long as nobody dereferences it.
    std::shared_ptr<ui::LayoutConstraint> constraint(owner, reinterpret_cast<ui::LayoutConstraint*>(owner.get()));
    withConstraints->addConstraint(constraint);
    // Adding the same constraint again must not store it twice, as the size check below shows.
    withConstraints->addConstraint(constraint);
    EXPECT_EQ(withConstraints->constraints().size(), 1u);
    root->layoutIfNeeded();
    // root is solved although it has no constraint of its own, because a subview has one, and it
    // comes before that subview. plain is missing: nothing in its subtree has constraints.
    EXPECT_EQ(solved, (std::vector<View*>{root.get(), withConstraints.get()}));
    withConstraints->removeConstraint(constraint);
    EXPECT_TRUE(withConstraints->constraints().empty());
    View::setConstraintLayoutHook(nullptr);
}

TEST(View, TintColorIsInherited) {
    auto root = View::create();
    auto child = View::create();
    root->addSubview(child);
    EXPECT_EQ(child->tintColor(), ui::Color::rgb255(0, 122, 255));
    root->setTintColor(ui::Color::red());
    // The child stores no colour here, so it looks up the parent's current one, and a change at
    // the root shows without any call on the child. A colour of its own then wins.
    EXPECT_EQ(child->tintColor(), ui::Color::red());
    child->setTintColor(ui::Color::green());
    EXPECT_EQ(child->tintColor(), ui::Color::green());
}

TEST(View, SizeToFitKeepsTheOrigin) {
    class Fixed : public View {
    public:
        explicit Fixed(Rect f) : View(f) {}
        // Ignores the proposed size, so the result of sizeToFit cannot depend on the old 100 by
        // 100 frame.
        Size sizeThatFits(Size) const override { return {30, 12}; }
    };
    auto v = ui::make<Fixed>(Rect(7, 8, 100, 100));
    v->sizeToFit();
    EXPECT_EQ(v->frame(), Rect(7, 8, 30, 12));
    EXPECT_EQ(View::create()->intrinsicContentSize(), (Size{ui::ViewNoIntrinsicMetric, ui::ViewNoIntrinsicMetric}));
}

TEST(View, ResponderChainEndsAtTheApplication) {
    auto window = ui::Window::create(Rect(0, 0, 10, 10));
    auto v = View::create();
    window->addSubview(v);
    EXPECT_EQ(v->nextResponder(), window);
    // Application is a singleton handed out by reference, so the comparison is between raw
    // addresses.
    EXPECT_EQ(window->nextResponder().get(), &ui::Application::shared());
    EXPECT_EQ(ui::Application::shared().nextResponder(), nullptr);
}

TEST(View, FirstResponderIsOneAtATimeAndLeavesWithItsWindow) {
    // Plain views refuse to become first responder, as the check on a bare View below shows, so
    // the test needs a view that agrees.
    class Field : public View {
    public:
        explicit Field(Rect f) : View(f) {}
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto window = ui::Window::create(Rect(0, 0, 100, 100));
    auto a = ui::make<Field>(Rect());
    auto b = ui::make<Field>(Rect());
    window->addSubview(a);
    window->addSubview(b);
    EXPECT_FALSE(View::create()->becomeFirstResponder());
    EXPECT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(b->becomeFirstResponder());
    // b took over without a being asked to resign by the test: there is one current first
    // responder at a time.
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(ui::Responder::currentFirstResponder(), b);
    // Leaving the window gives up the first responder status, so currentFirstResponder() does not
    // go on naming a view that is off screen.
    b->removeFromSuperview();
    EXPECT_FALSE(b->isFirstResponder());
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
}

}  // namespace
