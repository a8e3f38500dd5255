/*
 * Checks constraint layout end to end: tests build a small view tree, describe it with constraints
 * from the factory, the visual format or anchors, run a layout pass and compare the resulting
 * frames. Frames are expressed in the superview's coordinates, so nested cases also check the
 * conversion between containers. Order matters: views must be in the tree before constraints that
 * link them are activated or a format refers to the superview, and frames are read after
 * layoutIfNeeded(). Changing a constant, a container's frame or a view's content then takes
 * another pass to show up.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/ConstraintLayoutEngine.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/View.h"

using namespace ui;

namespace {

using A = LayoutAttribute;
using R = LayoutRelation;

// A view whose content asks for a fixed size.
class SizedView : public View {
public:
    static std::shared_ptr<SizedView> create(Size s) { return make<SizedView>(s); }
    // Either dimension may be ViewNoIntrinsicMetric, meaning the content has no wish on that axis.
    Size intrinsicContentSize() const override { return size_; }
    void setSize(Size s) {
        // Stores the new size before invalidating, so that whoever reacts to the invalidation
        // reads the new value.
        size_ = s;
        invalidateIntrinsicContentSize();
    }

protected:
    // Starts with an empty frame, so a size seen later comes from content, constraints or an
    // explicit setFrame().
    explicit SizedView(Size s) : View(Rect()), size_(s) {}

private:
    Size size_;
};

// Creates a view that the constraints alone place. Roots and containers made with
// View::create(rect) keep the translation on and so hold the frame they were given.
std::shared_ptr<View> autoView() {
    auto v = View::create();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    return v;
}

// Does the same for an existing view and hands back the same object with its concrete type, so
// callers can still use setSize() or setText().
template <class V>
std::shared_ptr<V> autoView(std::shared_ptr<V> v) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    return v;
}

// Reads as a.aa = m * b.ba + c for R::Equal. With a null b and NotAnAttribute, c alone is the
// value, for example a height of 44. The constraint is only built here, not installed, and the
// result is null when the pairing is refused.
std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& a, A aa, R r, const std::shared_ptr<View>& b, A ba,
                                       double m = 1, double c = 0) {
    return LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(a, aa, r, b, ba, m, c);
}

// A parse error fails the running test but doesn't stop it; the list is still returned. Tests that
// expect an error call the factory directly instead.
std::vector<std::shared_ptr<LayoutConstraint>> vfl(const std::string& format,
                                                   const std::map<std::string, std::shared_ptr<View>>& views,
                                                   const std::map<std::string, double>& metrics = {}, unsigned options = 0) {
    std::string error;
    auto list = LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, options, metrics, views, &error);
    EXPECT_TRUE(error.empty()) << format << ": " << error;
    return list;
}

}  // namespace

TEST(LayoutConstraint, PinsAChildAndReSolvesWhenAConstantChanges) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto child = autoView();
    root->addSubview(child);
    // The width is half the container's, 0.5 * 320 = 160; the height is a bare constant.
    // Constraints passed to addConstraints() stay on root, even the height that concerns just the
    // child, which is why the lookup below searches root's list.
    root->addConstraints({make(child, A::Left, R::Equal, root, A::Left, 1, 10),
                          make(child, A::Top, R::Equal, root, A::Top, 1, 20),
                          make(child, A::Width, R::Equal, root, A::Width, 0.5, 0),
                          make(child, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 44)});
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect(10, 20, 160, 44));

    // The lookup returns the installed constraint itself, so changing its constant affects the
    // live layout.
    auto height = LayoutConstraint::constraintWithFirstItemAttributeInConstraints(child.get(), A::Height, root->constraints());
    ASSERT_TRUE(height);
    EXPECT_EQ(height->constant(), 44);
    height->setConstant(100);
    // The new constant marks the view for layout but doesn't move anything until the next pass.
    EXPECT_TRUE(root->needsLayout());
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect(10, 20, 160, 100));

    // The container resizing moves what hangs on it.
    root->setFrame(Rect(0, 0, 200, 480));
    // The width follows the container, 0.5 * 200 = 100, while the height keeps the 100 set through
    // the constant.
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect(10, 20, 100, 100));
    EXPECT_EQ(LayoutConstraint::constraintWithFirstItemAttributeInConstraints(child.get(), A::Bottom, root->constraints()),
              nullptr);
}

TEST(LayoutConstraint, ActivationInstallsOnTheCommonAncestor) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto box = autoView();
    auto inner = autoView();
    root->addSubview(box);
    box->addSubview(inner);
    auto width = LayoutAnchor::widthAnchor(inner).constraintEqualToConstant(30);
    // Links inner to its grandparent. The nearest view containing both is root itself, so root
    // holds the constraint and box, in between, isn't involved.
    auto align = LayoutAnchor::leadingAnchor(inner).constraintEqualToAnchorConstant(LayoutAnchor::leadingAnchor(root), 5);
    ASSERT_TRUE(width && align);
    EXPECT_FALSE(width->isActive());
    LayoutConstraint::activateConstraints({width, align});
    EXPECT_TRUE(width->isActive());
    EXPECT_EQ(inner->constraints().size(), 1u);  // a size alone lives on the view itself
    EXPECT_EQ(root->constraints().size(), 1u);
    width->setActive(true);  // again: no second copy
    EXPECT_EQ(inner->constraints().size(), 1u);
    // Deactivating also takes the constraint out of the list of the view that held it.
    LayoutConstraint::deactivateConstraints({align});
    EXPECT_FALSE(align->isActive());
    EXPECT_TRUE(root->constraints().empty());

    // Views in different trees have no place to hold a constraint between them.
    auto stranger = View::create();
    // The two attributes match, so a constraint is created; it is activation that fails, leaving
    // it inactive without an error.
    auto apart = LayoutAnchor::topAnchor(inner).constraintEqualToAnchor(LayoutAnchor::topAnchor(stranger));
    apart->setActive(true);
    EXPECT_FALSE(apart->isActive());
}

TEST(LayoutConstraint, RefusesPairingsThatMeanNothing) {
    auto a = View::create(), b = View::create();
    struct Case {
        A first;
        bool withSecond;
        A second;
        bool valid;
    };
    // A size may stand alone against a constant or pair with the other size. A position needs a
    // second item on the same axis, and Leading doesn't mix with Left although both are horizontal
    // edges.
    const Case cases[] = {
        {A::Width, false, A::NotAnAttribute, true},   {A::Left, false, A::NotAnAttribute, false},
        {A::Width, true, A::Height, true},            {A::Left, true, A::Width, false},
        {A::Top, true, A::Left, false},               {A::Leading, true, A::Left, false},
        {A::CenterX, true, A::Trailing, true},        {A::Baseline, true, A::CenterY, true},
        {A::NotAnAttribute, true, A::Left, false},
    };
    for (auto& c : cases) {
        auto made = make(a, c.first, R::Equal, c.withSecond ? b : nullptr, c.second);
        EXPECT_EQ(made != nullptr, c.valid) << static_cast<int>(c.first) << " vs " << static_cast<int>(c.second);
    }
    // A constraint without a first item is refused too.
    EXPECT_EQ(make(nullptr, A::Width, R::Equal, nullptr, A::NotAnAttribute), nullptr);
    // Anchors follow the same rules and return null: a lone position, a size against a position,
    // and a vertical edge against a horizontal one. Callers must check before using the result.
    EXPECT_EQ(LayoutAnchor::leftAnchor(a).constraintEqualToConstant(4), nullptr);
    EXPECT_EQ(LayoutAnchor::widthAnchor(a).constraintEqualToAnchorMultiplier(LayoutAnchor::leftAnchor(b), 2), nullptr);
    EXPECT_EQ(LayoutAnchor::topAnchor(a).constraintEqualToAnchor(LayoutAnchor::leftAnchor(b)), nullptr);
}

TEST(LayoutConstraint, VisualFormatOnRealViewsAndNestedCoordinates) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto holder = View::create(Rect(0, 100, 320, 200));  // placed by frame
    auto a = autoView(), b = autoView();
    root->addSubview(holder);
    holder->addSubview(a);
    holder->addSubview(b);
    std::map<std::string, std::shared_ptr<View>> views = {{"a", a}, {"b", b}};
    // Three gaps of 10 leave 320 - 30 = 290, and b(==a) splits it evenly: 145 each, with b
    // starting at 10 + 145 + 10 = 165.
    holder->addConstraints(vfl("H:|-10-[a]-10-[b(==a)]-10-|", views));
    // "pad" isn't a view; its value, 12, comes from the metrics map.
    holder->addConstraints(vfl("V:|-pad-[a(30)]", views, {{"pad", 12}}));
    // A negative gap lets b hang out of the holder: its bottom lies at 200 + 5 = 205, so its top
    // is at 205 - 40 = 165.
    holder->addConstraints(vfl("V:[b(40)]-(-5)-|", views));
    root->layoutIfNeeded();
    EXPECT_EQ(a->frame(), Rect(10, 12, 145, 30));
    EXPECT_EQ(b->frame(), Rect(165, 165, 145, 40));

    // A constraint across trees: the view outside the pass stays put and is aimed at.
    auto marker = View::create(Rect(40, 0, 10, 10));
    root->addSubview(marker);
    auto c = autoView();
    holder->addSubview(c);
    // These go on root because marker and c have no closer common ancestor. The marker's bottom is
    // y = 10 in root; the holder starts at y = 100, so c gets y = 10 - 100 = -90 in the holder's
    // coordinates.
    root->addConstraints({make(c, A::Left, R::Equal, marker, A::Left), make(c, A::Top, R::Equal, marker, A::Bottom),
                          make(c, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 5),
                          make(c, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 5)});
    root->layoutIfNeeded();
    EXPECT_EQ(c->frame(), Rect(40, -90, 5, 5));  // in the holder, which sits 100 lower

    std::string error;
    // A malformed string gives an empty list and a message, not a partial result.
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("H:[a(", 0, {}, views, &error).empty());
    EXPECT_NE(error.find("Unable to parse constraint format"), std::string::npos);
    auto loose = autoView();
    // Here the syntax is fine, but "|" stands for the superview and loose was never added to one.
    // Without an "H:" or "V:" prefix the format is horizontal.
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("|[x]", 0, {}, {{"x", loose}}, &error)
                    .empty());
    EXPECT_NE(error.find("superview"), std::string::npos);
}

// Shows which view gives way when the row is wider or narrower than its content. Hugging priority
// decides who stretches, compression resistance who shrinks; in both cases the lower priority
// yields.
TEST(LayoutConstraint, IntrinsicSizesHugAndResist) {
    struct Case {
        const char* what;
        double rowWidth;
        LayoutPriority aHug, bHug, aResist, bResist;
        double aWidth, bWidth;
    };
    // a wants 50, b wants 60, 8 points between and 20 at the edges.
    const Case cases[] = {
        {"lower hugging stretches", 320, 250, 249, 750, 750, 50, 222},
        {"the other way round", 320, 249, 250, 750, 750, 212, 60},
        {"lower resistance gives way", 120, 250, 250, 751, 750, 50, 22},
        {"the other way round", 120, 250, 250, 750, 751, 12, 60},
    };
    for (auto& c : cases) {
        auto root = View::create(Rect(0, 0, c.rowWidth, 100));
        auto a = autoView(SizedView::create({50, 20}));
        auto b = autoView(SizedView::create({60, 30}));
        root->addSubview(a);
        root->addSubview(b);
        a->setContentHuggingPriorityForAxis(c.aHug, LayoutConstraintAxis::Horizontal);
        b->setContentHuggingPriorityForAxis(c.bHug, LayoutConstraintAxis::Horizontal);
        a->setContentCompressionResistancePriorityForAxis(c.aResist, LayoutConstraintAxis::Horizontal);
        b->setContentCompressionResistancePriorityForAxis(c.bResist, LayoutConstraintAxis::Horizontal);
        std::map<std::string, std::shared_ptr<View>> views = {{"a", a}, {"b", b}};
        // A bare "-" uses the standard gaps, 20 at the edges and 8 between views. Aligning the
        // tops ties b to a vertically, so the single "V:|-[a]" below places both at y = 20.
        root->addConstraints(vfl("|-[a]-[b]-|", views, {}, LayoutFormatAlignAllTop));
        root->addConstraints(vfl("V:|-[a]", views));
        root->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(a->frame().size.width, c.aWidth) << c.what;
        EXPECT_DOUBLE_EQ(b->frame().size.width, c.bWidth) << c.what;
        EXPECT_EQ(b->frame().origin.y, 20) << c.what;
        EXPECT_EQ(b->frame().size.height, 30) << c.what;  // height from content, no constraint needed

        // New content size: the next pass follows it.
        a->setSize({70, 20});
        root->layoutIfNeeded();
        // Which view absorbs the change isn't checked, just that the pair still fills what the
        // gaps leave: 272 or 72.
        EXPECT_DOUBLE_EQ(a->frame().size.width + b->frame().size.width, c.rowWidth - 48) << c.what;
    }
}

// A box 270 wide centred in the screen: a message, then buttons side by side or stacked;
// the box's height comes from what it holds.
TEST(LayoutConstraint, AlertLikeBoxSizesToItsContent) {
    // Two buttons share one row and three are stacked, so both layouts run through the same
    // checks.
    for (int buttonCount : {2, 3}) {
        auto screen = View::create(Rect(0, 0, 320, 568));
        auto box = autoView();
        auto message = autoView(Label::create());
        message->setText("Delete this lesson?");
        screen->addSubview(box);
        box->addSubview(message);
        std::map<std::string, std::shared_ptr<View>> views = {{"message", message}};
        std::vector<std::shared_ptr<View>> buttons;
        for (int i = 0; i < buttonCount; ++i) {
            auto button = autoView();
            box->addSubview(button);
            buttons.push_back(button);
            views["b" + std::to_string(i)] = button;
        }
        // Nothing here gives the box a height. It follows from the vertical chain added next,
        // which reaches from the box's top to its bottom.
        LayoutConstraint::activateConstraints({
            LayoutAnchor::widthAnchor(box).constraintEqualToConstant(270),
            LayoutAnchor::centerXAnchor(box).constraintEqualToAnchor(LayoutAnchor::centerXAnchor(screen)),
            LayoutAnchor::centerYAnchor(box).constraintEqualToAnchor(LayoutAnchor::centerYAnchor(screen)),
        });
        box->addConstraints(vfl("|-16-[message]-16-|", views));
        if (buttonCount == 2) {
            // Equal widths give 270 / 2 = 135 each. Aligning tops and bottoms gives b1 its
            // vertical place and height, so the vertical chain needs to name b0 only.
            box->addConstraints(vfl("|[b0][b1(==b0)]|", views, {}, LayoutFormatAlignAllTop | LayoutFormatAlignAllBottom));
            box->addConstraints(vfl("V:|-20-[message]-20-[b0(44)]|", views));
        } else {
            box->addConstraints(vfl("V:|-20-[message]-20-[b0(44)][b1(44)][b2(44)]|", views));
            // The stacked chain sets just vertical positions and heights; each button still needs
            // its own full-width row.
            for (auto& b : {"b0", "b1", "b2"}) box->addConstraints(vfl(std::string("|[") + b + "]|", views));
        }
        screen->layoutIfNeeded();

        // The text height depends on the font, so it is read from the label instead of being
        // written as a number. The check that it is positive keeps an unmeasured label from
        // passing unnoticed.
        double messageH = message->intrinsicContentSize().height;
        ASSERT_GT(messageH, 0);
        // Two gaps of 20, the message, and 44 for the shared row or 132 for the stack.
        double boxH = 20 + messageH + 20 + 44 * (buttonCount == 2 ? 1 : 3);
        EXPECT_DOUBLE_EQ(box->frame().size.width, 270);
        // Centred horizontally: (320 - 270) / 2 = 25. The message loses 16 on both sides, 270 - 32
        // = 238.
        EXPECT_DOUBLE_EQ(box->frame().origin.x, 25);
        EXPECT_NEAR(box->frame().size.height, boxH, 1e-9);
        EXPECT_NEAR(box->frame().origin.y, (568 - boxH) / 2, 1e-9);
        EXPECT_EQ(message->frame().origin, (Point{16, 20}));
        EXPECT_DOUBLE_EQ(message->frame().size.width, 238);
        if (buttonCount == 2) {
            EXPECT_EQ(buttons[0]->frame(), Rect(0, boxH - 44, 135, 44));
            EXPECT_EQ(buttons[1]->frame(), Rect(135, boxH - 44, 135, 44));
        } else {
            // Counted up from the bottom edge: the first button starts at boxH - 132 and the last
            // at boxH - 44.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->frame(), Rect(0, boxH - 44 * (3 - i), 270, 44));
        }

        // Measured alone, the box is as small as its content lets it be.
        Size fitting = box->systemLayoutSizeFittingSize(LayoutFittingCompressedSize);
        // The compressed target doesn't shrink the width, since the 270 constraint still applies.
        EXPECT_DOUBLE_EQ(fitting.width, 270);
        EXPECT_NEAR(fitting.height, boxH, 1e-9);

        // A longer message moves everything after one more pass.
        message->setText("Delete this lesson? It cannot be undone later at all");
        screen->layoutIfNeeded();
        EXPECT_GE(message->frame().size.width, 238);
        EXPECT_DOUBLE_EQ(box->frame().size.width, 270);
    }
}

TEST(LayoutConstraint, FittingSizeWithoutConstraintsFallsBackToContent) {
    // This test creates no constraints, so it installs the engine itself before asking for a
    // fitting size.
    ConstraintLayoutEngine::install();
    auto plain = View::create(Rect(0, 0, 33, 44));
    // With neither constraints nor a content size, the current frame size is the answer.
    EXPECT_EQ(plain->systemLayoutSizeFittingSize(LayoutFittingCompressedSize), (Size{33, 44}));
    auto sized = SizedView::create({12, ViewNoIntrinsicMetric});
    sized->setFrame(Rect(0, 0, 5, 6));
    // The fallback works per axis: the width 12 comes from the content, the height 6 from the
    // frame because the content has none. The expanded target doesn't enlarge either one.
    EXPECT_EQ(sized->systemLayoutSizeFittingSize(LayoutFittingExpandedSize), (Size{12, 6}));
}

TEST(LayoutConstraint, ConflictingRequiredConstraintIsBrokenAndTheRestHolds) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto child = autoView();
    root->addSubview(child);
    // The counter is cumulative, so the test compares the difference and not an absolute count.
    long before = ConstraintLayoutEngine::conflictCount();
    // The two widths can't both hold. The first one, 100, survives and the clash counts once. The
    // right edge still applies: 320 - 20 - 100 = 200 for x.
    root->addConstraints({make(child, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 100),
                          make(child, A::Width, R::Equal, nullptr, A::NotAnAttribute, 1, 200),
                          make(child, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 10),
                          make(child, A::Right, R::Equal, root, A::Right, 1, -20)});
    root->layoutIfNeeded();
    EXPECT_EQ(ConstraintLayoutEngine::conflictCount(), before + 1);
    EXPECT_EQ(child->frame(), Rect(200, 0, 100, 10));
}

TEST(LayoutConstraint, PositionMultipliersReadTheContainersOwnCoordinates) {
    // A button strip centred at 0.4 of its container's vertical centre, the container
    // itself lower down the screen: the multiplier applies inside the container.
    auto screen = View::create(Rect(0, 0, 320, 480));
    auto content = View::create(Rect(0, 100, 320, 300));
    auto strip = autoView();
    screen->addSubview(content);
    content->addSubview(strip);
    // The content's own vertical centre is 150, and 0.4 * 150 = 60, so the strip's top is 60 - 22
    // = 38. Measured from the screen, the centre would be 250 and the strip would land elsewhere.
    LayoutConstraint::activateConstraints({
        LayoutAnchor::widthAnchor(strip).constraintEqualToConstant(128),
        LayoutAnchor::heightAnchor(strip).constraintEqualToConstant(44),
        make(strip, A::CenterX, R::Equal, content, A::CenterX),
        make(strip, A::CenterY, R::Equal, content, A::CenterY, 0.4, 0),
    });
    // And the same shape when the container is itself laid out by constraints.
    auto box = autoView();
    auto inner = autoView();
    screen->addSubview(box);
    box->addSubview(inner);
    // The box's right edge is 200 in its own coordinates, so inner's left is 0.5 * 200 = 100,
    // although the box starts at x = 100 on the screen. Inner's height derives from the box's
    // width: 0.1 * 200 + 5 = 25.
    LayoutConstraint::activateConstraints({
        LayoutAnchor::leftAnchor(box).constraintEqualToAnchorConstant(LayoutAnchor::leftAnchor(screen), 100),
        LayoutAnchor::topAnchor(box).constraintEqualToAnchor(LayoutAnchor::topAnchor(screen)),
        LayoutAnchor::widthAnchor(box).constraintEqualToConstant(200),
        LayoutAnchor::heightAnchor(box).constraintEqualToConstant(50),
        LayoutAnchor::widthAnchor(inner).constraintEqualToAnchorMultiplier(LayoutAnchor::widthAnchor(box), 0.1),
        LayoutAnchor::heightAnchor(inner).constraintEqualToAnchorMultiplierConstant(LayoutAnchor::widthAnchor(box), 0.1, 5),
        make(inner, A::Left, R::Equal, box, A::Right, 0.5, 0),
        make(inner, A::Top, R::Equal, box, A::Top),
    });
    screen->layoutIfNeeded();
    EXPECT_EQ(strip->frame(), Rect(96, 60 - 22, 128, 44));
    EXPECT_EQ(inner->frame(), Rect(100, 0, 20, 25));
}

TEST(ViewAnchors, MembersMakeTheSameConstraintsAsTheStatics) {
    auto box = ui::View::create(ui::Rect(0, 0, 300, 200));
    auto child = ui::View::create();
    box->addSubview(child);
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The member anchors go through the same solving: the height is 0.5 * 200 = 100, and the
    // leading gap of 16 becomes x = 16.
    box->addConstraints({child->leadingAnchor().constraintEqualToAnchorConstant(box->leadingAnchor(), 16),
                         child->topAnchor().constraintEqualToAnchorConstant(box->topAnchor(), 10),
                         child->widthAnchor().constraintEqualToConstant(100),
                         child->heightAnchor().constraintEqualToAnchorMultiplier(box->heightAnchor(), 0.5)});
    box->layoutIfNeeded();
    EXPECT_EQ(child->frame(), ui::Rect(16, 10, 100, 100));
}
