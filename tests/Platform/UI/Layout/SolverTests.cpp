/*
 * Checks the constraint solver through its public interface. Constraints are written with
 * operators on Variable and Expression, added to a Solver, and read back through value() after
 * updateVariables(), which has to run after a change before the values mean anything. The early
 * tests pin down single rules such as strength order, removal, refusal and edit variables. Later
 * ones solve an alert box and a grid of cells. The last one walks through random changes and
 * compares the incremental solver with a fresh one, using softError() and holds() as the measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Platform/UI/Layout/Solver.h"

using namespace ui::layout;

namespace {

// A rectangle as four unknowns, as the layout engine models a view.
struct Box {
    // The suffixes give the four unknowns distinct names, so Box("b") owns b.x, b.y, b.w and b.h.
    explicit Box(const std::string& name)
        : x(name + ".x"), y(name + ".y"), w(name + ".w"), h(name + ".h") {}
    Variable x, y, w, h;
    // Right, bottom and the centres are expressions over the four unknowns, not unknowns of their
    // own. A constraint on right() therefore acts on x and w directly, and no extra equation is
    // needed to keep an edge in step with the size.
    Expression right() const { return x + w; }
    Expression bottom() const { return y + h; }
    Expression centerX() const { return x + w / 2; }
    Expression centerY() const { return y + h / 2; }
};

}  // namespace

// The equalities chain: a is 10, so b is 10 * 2.5 + 5 = 30, and c takes what is left of 100, which
// is 60. The system has exactly one solution, so the outcome doesn't depend on strengths.
TEST(Solver, SolvesEqualitiesAndMultipliers) {
    Solver s;
    Variable a("a"), b("b"), c("c");
    ASSERT_TRUE(s.addConstraint(a == 10));
    ASSERT_TRUE(s.addConstraint(b == a * 2.5 + 5));
    ASSERT_TRUE(s.addConstraint(a + b + c == 100));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(a.value(), 10);
    EXPECT_DOUBLE_EQ(b.value(), 30);
    EXPECT_DOUBLE_EQ(c.value(), 60);
}

TEST(Solver, InequalitiesBoundWeakerWishes) {
    // The bound is required and the wish is weak, so the wish decides the value only while it lies
    // on the allowed side of the bound. With a floor of 10, a wish of 0 ends at 10 and a wish of
    // 40 stays at 40.
    struct Case {
        const char* what;
        Relation relation;
        double bound, wish, expected;
    };
    const Case cases[] = {
        {"floor holds a wish below it", Relation::GreaterOrEqual, 10, 0, 10},
        {"floor lets a wish above it", Relation::GreaterOrEqual, 10, 40, 40},
        {"ceiling holds a wish above it", Relation::LessOrEqual, 100, 200, 100},
        {"ceiling lets a wish below it", Relation::LessOrEqual, 100, 60, 60},
        {"negative bound", Relation::GreaterOrEqual, -5, -50, -5},
    };
    for (auto& c : cases) {
        Solver s;
        Variable x("x");
        // A Constraint built from an expression and a relation compares that expression with zero,
        // so x - 10 with GreaterOrEqual means x >= 10.
        ASSERT_TRUE(s.addConstraint(Constraint(x - c.bound, c.relation)));
        ASSERT_TRUE(s.addConstraint((x == c.wish).withStrength(strength::weak)));
        s.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), c.expected) << c.what;
    }
}

// Two wishes that can't both hold must be settled by strength alone. The pairs 999/998 and 251/250
// check that neighbouring priorities still map to strengths far enough apart for the higher one to
// win outright, with no value in between.
TEST(Solver, HigherPriorityWinsInEitherOrder) {
    struct Case {
        double high, low;
    };
    const Case cases[] = {{strength::strong, strength::weak},
                          {strength::fromPriority(750), strength::fromPriority(250)},
                          {strength::fromPriority(999), strength::fromPriority(998)},
                          {strength::fromPriority(251), strength::fromPriority(250)}};
    for (auto& c : cases) {
        // Both orders are tried because a solver that works incrementally reaches the optimum by
        // different steps depending on which wish arrives first.
        for (bool highFirst : {true, false}) {
            Solver s;
            Variable x("x");
            Constraint high = (x == 100).withStrength(c.high);
            Constraint low = (x == 50).withStrength(c.low);
            ASSERT_TRUE(s.addConstraint(highFirst ? high : low));
            ASSERT_TRUE(s.addConstraint(highFirst ? low : high));
            s.updateVariables();
            EXPECT_DOUBLE_EQ(x.value(), 100) << c.high << " vs " << c.low << (highFirst ? " high first" : " low first");
        }
    }
}

// Priority 1000 is where a wish becomes a required constraint; 999 still yields to one. Between
// those ends the test asks only that a larger priority gives a larger strength, not for particular
// strength values.
TEST(Solver, PriorityScaleKeepsOrderAndRequiredOnTop) {
    EXPECT_TRUE(strength::isRequired(strength::fromPriority(1000)));
    EXPECT_FALSE(strength::isRequired(strength::fromPriority(999)));
    EXPECT_LT(strength::fromPriority(1), strength::fromPriority(50));
    EXPECT_LT(strength::fromPriority(250), strength::fromPriority(500));
    EXPECT_LT(strength::fromPriority(500), strength::fromPriority(750));
    // Out-of-range priorities are clamped rather than refused.
    EXPECT_DOUBLE_EQ(strength::fromPriority(0), strength::fromPriority(1));
    EXPECT_TRUE(strength::isRequired(strength::fromPriority(5000)));
}

// Strengths add up across constraints, but a required one is not weighed against them. At x = 10
// each of the 20 wishes is missed by 490, and the bound must still not move.
TEST(Solver, RequiredBeatsAnyNumberOfStrongWishes) {
    Solver s;
    Variable x("x");
    ASSERT_TRUE(s.addConstraint(x <= 10));
    std::vector<Constraint> wishes;
    for (int i = 0; i < 20; ++i) {
        wishes.push_back((x == 500).withStrength(strength::fromPriority(999)));
        ASSERT_TRUE(s.addConstraint(wishes.back()));
    }
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
}

// Takes one system through removal, re-adding and replacement without rebuilding it. The floor at
// 30 overrides the medium wish for 10, so y is 35; with the floor gone x drops to 10 and y follows
// to 15.
TEST(Solver, RemovalAndReAdd) {
    Solver s;
    Variable x("x"), y("y");
    // The constraints are kept in named objects because removal goes by the constraint itself, not
    // by an equal formula. The same object can be added again after it was removed.
    Constraint floor = x >= 30;
    Constraint pinned = (x == 10).withStrength(strength::medium);
    Constraint link = y == x + 5;
    ASSERT_TRUE(s.addConstraint(link));
    ASSERT_TRUE(s.addConstraint(pinned));
    ASSERT_TRUE(s.addConstraint(floor));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 30);
    EXPECT_DOUBLE_EQ(y.value(), 35);

    ASSERT_TRUE(s.removeConstraint(floor));
    EXPECT_FALSE(s.hasConstraint(floor));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    EXPECT_DOUBLE_EQ(y.value(), 15);

    ASSERT_TRUE(s.addConstraint(floor));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 30);

    // Replacing the link changes y alone: x stays on the floor at 30, so y becomes 60. The count
    // of 3 covers the floor, the medium wish and the new link, which shows that the old link is no
    // longer counted.
    ASSERT_TRUE(s.removeConstraint(link));
    ASSERT_TRUE(s.addConstraint(y == x * 2));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 60);
    EXPECT_EQ(s.constraintCount(), 3u);
}

TEST(Solver, RemovingEverythingLeavesACleanSolver) {
    Solver s;
    Box b("b");
    // The strong centre wish asks for 10 + w / 2 = 160, so w = 300, while the required right edge
    // allows at most 300 - 10 = 290. The weak wish for 20 loses to both. The mix of relations and
    // strengths makes removal undo several kinds of constraint.
    std::vector<Constraint> all = {b.x == 10, b.w >= 50, (b.w == 20).withStrength(strength::weak),
                                   b.right() <= 300, (b.centerX() == 160).withStrength(strength::strong)};
    for (auto& c : all) ASSERT_TRUE(s.addConstraint(c));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(b.x.value(), 10);
    EXPECT_DOUBLE_EQ(b.w.value(), 290);  // the centre wants 300 but the right edge caps it
    for (auto& c : all) ASSERT_TRUE(s.removeConstraint(c));
    s.updateVariables();
    // With no constraint left on them the variables read 0 again instead of keeping their last
    // solved values of 10 and 290.
    EXPECT_DOUBLE_EQ(b.x.value(), 0);
    EXPECT_DOUBLE_EQ(b.w.value(), 0);
    // The value 44 would be refused if the removed b.w >= 50 still had any effect, so this also
    // detects remains of the old system.
    ASSERT_TRUE(s.addConstraint(b.w == 44));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(b.w.value(), 44);
}

// Each wrong call must return false and set its own error code. The calls build on one another: x
// is not an edit variable until the strong addEditVariable() succeeds, because the attempt with
// required strength just before was refused.
TEST(Solver, ReportsMisuse) {
    Solver s;
    Variable x("x");
    Constraint c = x == 1;
    EXPECT_FALSE(s.addConstraint(Constraint()));
    EXPECT_EQ(s.lastError(), SolverError::NullConstraint);
    ASSERT_TRUE(s.addConstraint(c));
    // A successful call resets the error, so lastError() describes the latest call and not an
    // earlier failure.
    EXPECT_EQ(s.lastError(), SolverError::None);
    EXPECT_FALSE(s.addConstraint(c));
    EXPECT_EQ(s.lastError(), SolverError::DuplicateConstraint);
    EXPECT_FALSE(s.removeConstraint(x == 1));  // equal text, different constraint
    EXPECT_EQ(s.lastError(), SolverError::UnknownConstraint);
    // An edit variable can't be required, since a suggested value has to be able to give way to
    // the required constraints.
    EXPECT_FALSE(s.addEditVariable(x, strength::required));
    EXPECT_EQ(s.lastError(), SolverError::BadRequiredStrength);
    EXPECT_FALSE(s.suggestValue(x, 3));
    EXPECT_EQ(s.lastError(), SolverError::UnknownEditVariable);
    EXPECT_FALSE(s.removeEditVariable(x));
    ASSERT_TRUE(s.addEditVariable(x, strength::strong));
    EXPECT_FALSE(s.addEditVariable(x, strength::strong));
    EXPECT_EQ(s.lastError(), SolverError::DuplicateEditVariable);
    EXPECT_FALSE(s.lastErrorMessage().empty());
}

TEST(Solver, UnsatisfiableRequiredIsRefusedAndSolverStaysUsable) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing. They let each
        // case build its constraints on the variables created for that pass of the loop.
        std::vector<Constraint> (*make)(const Variable& x, const Variable& y);
    };
    const Case cases[] = {
        {"floor above ceiling", [](const Variable& x, const Variable&) { return std::vector<Constraint>{x >= 10, x <= 5}; }},
        {"two values", [](const Variable& x, const Variable&) { return std::vector<Constraint>{x == 1, x == 2}; }},
        {"through a link",
         [](const Variable& x, const Variable& y) { return std::vector<Constraint>{y == x + 10, x >= 0, y <= 5}; }},
        {"constant only", [](const Variable&, const Variable&) { return std::vector<Constraint>{Expression(-5) >= 0}; }},
    };
    for (auto& c : cases) {
        Solver s;
        Variable x("x"), y("y");
        auto list = c.make(x, y);
        // All but the last constraint must be accepted, and the last is the one that conflicts.
        // Writing i + 1 < size() keeps the loop from running for the list with a single entry. In
        // the linked case y = x + 10 and x >= 0 force y to at least 10, so y <= 5 is refused.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) ASSERT_TRUE(s.addConstraint(list[i])) << c.what;
        EXPECT_FALSE(s.addConstraint(list.back())) << c.what;
        EXPECT_EQ(s.lastError(), SolverError::UnsatisfiableConstraint) << c.what;
        EXPECT_FALSE(s.hasConstraint(list.back()));
        // The refused constraint left nothing behind: the rest still solves and accepts more.
        ASSERT_TRUE(s.addConstraint((x == 3).withStrength(strength::weak))) << c.what;
        ASSERT_TRUE(s.addConstraint(x <= 100)) << c.what;
        s.updateVariables();
        // In the single-entry list the first constraint is also the refused one, and its
        // expression is the constant -5. An empty expression stands in for it, because only
        // accepted constraints can be expected to hold.
        Expression check = list.size() > 1 ? list.front().expression() : Expression();
        if (list.front().relation() == Relation::Equal) {
            EXPECT_NEAR(check.value(), 0, 1e-9) << c.what;
        } else if (list.front().relation() == Relation::GreaterOrEqual) {
            EXPECT_GE(check.value(), -1e-9) << c.what;
        }
    }
}

TEST(Solver, RefusedRequiredConstraintLeavesTheOptimumInPlace) {
    // The winning wish for 23 is stated either as an ordinary constraint or as an edit variable of
    // the same strength, since both have to survive the refusal.
    struct Case {
        const char* what;
        bool viaEdit;
    };
    for (Case c : {Case{"plain wishes", false}, Case{"edit variable", true}}) {
        Solver s;
        Variable x("x"), y("y");
        ASSERT_TRUE(s.addConstraint(x >= 14));
        // This constraint shares no variable with the others, so it can't influence x; it only
        // adds to what the solver has to carry through the refused attempt.
        ASSERT_TRUE(s.addConstraint((y * 2 <= 17).withStrength(strength::medium)));
        ASSERT_TRUE(s.addConstraint((x == -8).withStrength(strength::fromPriority(250))));
        if (c.viaEdit) {
            ASSERT_TRUE(s.addEditVariable(x, strength::fromPriority(500)));
            ASSERT_TRUE(s.suggestValue(x, 23));
        } else {
            ASSERT_TRUE(s.addConstraint((x == 23).withStrength(strength::fromPriority(500))));
        }
        // This demands x <= -2, which conflicts with x >= 14. Finding that out may move the solver
        // away from its best solution, so after the refusal x must be back at 23 and not merely at
        // some value that satisfies x >= 14.
        EXPECT_FALSE(s.addConstraint(x * 2 + 4 <= 0)) << c.what;
        s.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), 23) << c.what;
    }
}

// The third equality follows from the first two, so it adds no information, yet it must be neither
// refused as a conflict nor entangled with them. Once it is removed, y is still 10 through x.
TEST(Solver, RedundantRequiredEqualitiesAreAccepted) {
    Solver s;
    Variable x("x"), y("y");
    ASSERT_TRUE(s.addConstraint(x == 10));
    ASSERT_TRUE(s.addConstraint(y == x));
    Constraint again = y == 10;
    ASSERT_TRUE(s.addConstraint(again));
    ASSERT_TRUE(s.removeConstraint(again));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 10);
}

// The two equalities have the same formula but are separate constraints, so removing one must
// leave the other in force.
TEST(Solver, RemovingTheOriginalOfARedundantEqualityKeepsTheCopy) {
    Solver s;
    Variable x("x");
    Constraint original = x == 10;
    ASSERT_TRUE(s.addConstraint(original));
    ASSERT_TRUE(s.addConstraint(x == 10));
    ASSERT_TRUE(s.addConstraint(x >= 0));  // a bound that offers itself for the removal pivot
    ASSERT_TRUE(s.removeConstraint(original));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    // The bound x >= 0 would permit 3. If the copy had been lost together with the original, this
    // strong wish would succeed and x would read 3 instead of 10.
    ASSERT_TRUE(s.addConstraint((x == 3).withStrength(strength::strong)));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
}

// The required constraints leave x the range from 0 to 320 - 100 = 220. A suggestion outside it is
// accepted by suggestValue() but the solved value stops at the limit: 400 gives 220 and -30 gives
// 0.
TEST(Solver, EditVariablesFollowSuggestionsWithinLimits) {
    Solver s;
    Box b("b");
    ASSERT_TRUE(s.addConstraint(b.x >= 0));
    ASSERT_TRUE(s.addConstraint(b.right() <= 320));
    ASSERT_TRUE(s.addConstraint(b.w == 100));
    ASSERT_TRUE(s.addConstraint((b.x == 0).withStrength(strength::weak)));
    ASSERT_TRUE(s.addEditVariable(b.x, strength::strong));
    struct Step {
        double suggested, expected;
    };
    // The steps run on one solver, so values after a limit was hit show that x leaves the limit
    // again. The width is checked each time because a strong edit must not squeeze the required
    // 100.
    for (Step step : {Step{50, 50}, Step{400, 220}, Step{-30, 0}, Step{110, 110}, Step{220, 220}, Step{219.5, 219.5}}) {
        ASSERT_TRUE(s.suggestValue(b.x, step.suggested));
        s.updateVariables();
        EXPECT_DOUBLE_EQ(b.x.value(), step.expected) << "suggested " << step.suggested;
        EXPECT_DOUBLE_EQ(b.w.value(), 100);
    }
    ASSERT_TRUE(s.removeEditVariable(b.x));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(b.x.value(), 0);  // back to the weak wish
}

TEST(Solver, TwoEditsOnLinkedVariables) {
    Solver s;
    Variable left("left"), right("right"), mid("mid");
    ASSERT_TRUE(s.addConstraint(mid * 2 == left + right));
    ASSERT_TRUE(s.addConstraint(left + 10 <= right));
    // The edits have different strengths, so when both can't be met there is one definite answer.
    // The first pair fits: right = 2 * 50 - 40 = 60.
    ASSERT_TRUE(s.addEditVariable(mid, strength::strong));
    ASSERT_TRUE(s.addEditVariable(left, strength::medium));
    ASSERT_TRUE(s.suggestValue(mid, 50));
    ASSERT_TRUE(s.suggestValue(left, 40));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(mid.value(), 50);
    EXPECT_DOUBLE_EQ(left.value(), 40);
    EXPECT_DOUBLE_EQ(right.value(), 60);
    // left wants 48 but then right would be 52 < left + 10: the stronger mid edit wins.
    ASSERT_TRUE(s.suggestValue(left, 48));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(mid.value(), 50);
    // Holding mid at 50 fixes left + right at 100, and right must be at least left + 10, so left
    // can reach 45 at most and right is then 55.
    EXPECT_DOUBLE_EQ(left.value(), 45);
    EXPECT_DOUBLE_EQ(right.value(), 55);
}

// A centred alert box 270 wide: a message, then either two buttons side by side or three
// stacked, in a 320 x 568 screen. The box's height follows its content.
TEST(Solver, AlertLikeLayout) {
    for (bool stacked : {false, true}) {
        Solver s;
        const double screenW = 320, screenH = 568, buttonH = 44, messageH = 37;
        Box box("box"), message("message");
        std::vector<Box> buttons;
        for (int i = 0; i < (stacked ? 3 : 2); ++i) buttons.emplace_back("button" + std::to_string(i));

        // No constraint states the box height. It follows from the chain box top, 20, message, 20,
        // buttons, box bottom, while the centre constraint then fixes y. Side by side the height
        // is 20 + 37 + 20 + 44 = 121 and y is 223.5; stacked it is 209 and y is 179.5.
        std::vector<Constraint> cs = {
            box.w == 270,
            box.centerX() == screenW / 2,
            box.centerY() == screenH / 2,
            message.x == box.x + 16,
            message.right() == box.right() - 16,
            message.y == box.y + 20,
            // the message's own height, as its text would ask, held against a weak wish to shrink
            (message.h == messageH).withStrength(strength::fromPriority(750)),
            (message.h == 0).withStrength(strength::fromPriority(250)),
            buttons[0].y == message.bottom() + 20,
            box.bottom() == buttons.back().bottom(),
        };
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            cs.push_back(buttons[i].h == buttonH);
            if (stacked) {
                cs.push_back(buttons[i].x == box.x);
                cs.push_back(buttons[i].w == box.w);
                if (i > 0) cs.push_back(buttons[i].y == buttons[i - 1].bottom());
            } else {
                cs.push_back(buttons[i].y == buttons[0].y);
            }
        }
        // Touching buttons that fill the box and share one width split 270 into two halves of 135,
        // so the second starts at 25 + 135 = 160.
        if (!stacked) {
            cs.push_back(buttons[0].x == box.x);
            cs.push_back(buttons[1].x == buttons[0].right());
            cs.push_back(buttons[1].right() == box.right());
            cs.push_back(buttons[1].w == buttons[0].w);
        }
        for (auto& c : cs) ASSERT_TRUE(s.addConstraint(c));
        s.updateVariables();

        double contentH = 20 + messageH + 20 + buttonH * (stacked ? 3 : 1);
        EXPECT_DOUBLE_EQ(box.x.value(), 25);
        EXPECT_DOUBLE_EQ(box.h.value(), contentH);
        EXPECT_DOUBLE_EQ(box.y.value(), (screenH - contentH) / 2);
        EXPECT_DOUBLE_EQ(message.x.value(), 41);
        EXPECT_DOUBLE_EQ(message.w.value(), 238);
        EXPECT_DOUBLE_EQ(message.h.value(), messageH);
        if (stacked) {
            for (std::size_t i = 0; i < 3; ++i) {
                // The offset 77 is the 20 above the message, its height of 37 and the 20 below it.
                EXPECT_DOUBLE_EQ(buttons[i].y.value(), box.y.value() + 77 + 44 * i);
                EXPECT_DOUBLE_EQ(buttons[i].w.value(), 270);
            }
        } else {
            EXPECT_DOUBLE_EQ(buttons[0].w.value(), 135);
            EXPECT_DOUBLE_EQ(buttons[1].x.value(), 160);
            EXPECT_DOUBLE_EQ(buttons[1].y.value(), buttons[0].y.value());
        }
    }
}

// A 10 x 10 grid of equal-width cells across a resizable container: a larger system where
// every incremental step must land on the same answer as a fresh solve.
TEST(Solver, GridFollowsContainerResizes) {
    Solver s;
    Variable width("width");
    std::vector<Box> cells;
    for (int i = 0; i < 100; ++i) cells.emplace_back("cell" + std::to_string(i));
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            // Cells are stored row by row, so the left neighbour is one index back and the cell
            // above is ten back.
            Box& b = cells[r * 10 + c];
            ASSERT_TRUE(s.addConstraint(c ? b.x == cells[r * 10 + c - 1].right() + 8 : b.x == 8));
            ASSERT_TRUE(s.addConstraint(r ? b.y == cells[(r - 1) * 10 + c].bottom() + 8 : b.y == 8));
            // Widths are linked within a row only. The rows agree with each other because each one
            // ends at the same container width.
            if (c) {
                ASSERT_TRUE(s.addConstraint(b.w == cells[r * 10 + c - 1].w));
            }
            ASSERT_TRUE(s.addConstraint(b.w >= 4));
            ASSERT_TRUE(s.addConstraint((b.h == 30).withStrength(strength::fromPriority(750))));
            if (c == 9) {
                // Closing the row at width - 8 makes ten cells and eleven gaps of 8 add up to the
                // container width, so a cell is (320 - 88) / 10 = 23.2 wide at 320.
                ASSERT_TRUE(s.addConstraint(b.right() == width - 8));
            }
        }
    }
    // The edit is strong rather than required so that the cells' minimum can win. At a suggested
    // 100 each cell would be 1.2 wide; the floor of 4 holds and width settles at 128 instead.
    ASSERT_TRUE(s.addEditVariable(width, strength::strong));
    for (double w : {320.0, 568.0, 100.0, 320.0}) {
        ASSERT_TRUE(s.suggestValue(width, w));
        s.updateVariables();
        // Below 10 * 4 + 11 * 8 the minimum width wins over the edit.
        double cellW = std::max((w - 88) / 10, 4.0);
        // Samples the first cell, the end of the first row, an inner cell and the last one. Cell
        // 55 sits in row 5 and column 5, so its y is 8 + 5 * 38 = 198, where 38 is the height of
        // 30 plus the gap.
        for (int i : {0, 9, 55, 99}) {
            EXPECT_NEAR(cells[i].w.value(), cellW, 1e-9) << "width " << w << " cell " << i;
            EXPECT_NEAR(cells[i].x.value(), 8 + (i % 10) * (cellW + 8), 1e-9) << "width " << w << " cell " << i;
            EXPECT_NEAR(cells[i].y.value(), 8 + (i / 10) * 38, 1e-9);
        }
    }
}

namespace {

// Weighted violation of the soft constraints at the current values: the quantity the
// solver minimises, unique at the optimum even where the solution is not.
double softError(const std::vector<Constraint>& cs) {
    double total = 0;
    for (auto& c : cs) {
        // Required constraints carry no weight in this sum; the caller checks them separately with
        // holds().
        if (strength::isRequired(c.strength())) continue;
        double v = c.expression().value();
        // The expression is compared with zero, so the miss depends on the side. For x <= 10 at x
        // = 13 the value is 3 and the miss is 3; at x = 7 the value is -3 and the miss is 0.
        double miss = c.relation() == Relation::Equal ? std::fabs(v)
                      : c.relation() == Relation::LessOrEqual ? std::max(v, 0.0)
                                                               : std::max(-v, 0.0);
        total += c.strength() * miss;
    }
    return total;
}

// Tests the relation against zero with a tolerance of 1e-6, because the solved values carry
// rounding errors.
bool holds(const Constraint& c) {
    double v = c.expression().value();
    switch (c.relation()) {
        case Relation::Equal: return std::fabs(v) < 1e-6;
        case Relation::LessOrEqual: return v < 1e-6;
        case Relation::GreaterOrEqual: return v > -1e-6;
    }
    return false;
}

}  // namespace

// Random adds, removals and edits: after every step the incremental solver must hold every
// required constraint and reach the same optimum as a fresh solver given the same set.
// Few variables make conflicts and redundant equalities common.
TEST(Solver, IncrementalStepsMatchAFreshSolve) {
    struct Walk {
        int variables;
        unsigned seed;
        int steps;
    };
    for (Walk walk : {Walk{2, 185, 200}, Walk{3, 268, 200}, Walk{6, 12345, 400}}) {
        SCOPED_TRACE("seed " + std::to_string(walk.seed));
        std::mt19937 rng(walk.seed);
        // Returns a number from 0 to n - 1. It needs n > 0, which the choice of action below
        // guarantees when live is empty.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        std::vector<Variable> vars;
        for (int i = 0; i < walk.variables; ++i) vars.emplace_back("v" + std::to_string(i));
        const double strengths[] = {strength::required, strength::strong, strength::medium, strength::weak,
                                    strength::fromPriority(750), strength::fromPriority(250)};

        Solver s;
        std::vector<Constraint> live;
        Variable edited = vars[0];
        ASSERT_TRUE(s.addEditVariable(edited, strength::fromPriority(500)));
        // Starts at 0 without a suggestion having been made, so the comparison relies on a new
        // edit variable behaving as if 0 had been suggested.
        double editValue = 0;
        for (int step = 0; step < walk.steps; ++step) {
            int action = pick(10);
            // Of ten draws five add, three remove and two suggest. With nothing to remove, any
            // draw adds.
            if (action < 5 || live.empty()) {
                Expression e(static_cast<double>(pick(41) - 20));
                int terms = 1 + pick(2);
                // Coefficients run from -2 to 2 and a variable may be drawn twice, so terms can
                // vanish. A required constraint can thus shrink to a bare constant such as 5 == 0,
                // which has to be refused.
                for (int t = 0; t < terms; ++t) e += Expression(vars[pick(walk.variables)], static_cast<double>(pick(5) - 2));
                // The cast relies on the three relations having the values 0 to 2, and pick(6) has
                // to match the size of the strengths array.
                Constraint c(e, static_cast<Relation>(pick(3)), strengths[pick(6)]);
                // Only accepted constraints enter live, so it mirrors what s holds. A refusal is
                // legitimate only for a required constraint that conflicts; soft ones must always
                // be accepted.
                if (s.addConstraint(c)) {
                    live.push_back(c);
                } else {
                    ASSERT_EQ(s.lastError(), SolverError::UnsatisfiableConstraint);
                    ASSERT_TRUE(strength::isRequired(c.strength()));
                }
            } else if (action < 8) {
                std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(live.size())));
                ASSERT_TRUE(s.removeConstraint(live[i]));
                live.erase(live.begin() + static_cast<long>(i));
            } else {
                editValue = pick(81) - 40;
                ASSERT_TRUE(s.suggestValue(edited, editValue));
            }
            s.updateVariables();
            for (auto& c : live) {
                if (strength::isRequired(c.strength())) {
                    ASSERT_TRUE(holds(c)) << "step " << step;
                }
            }

            std::vector<Constraint> all = live;
            // The fresh solver has no edit variable, so the edit is restated as an equality of the
            // same strength. That gives both solvers the same problem and lets softError() weigh
            // the edit too.
            all.push_back((Expression(edited) - editValue == 0).withStrength(strength::fromPriority(500)));
            // This has to be computed before fresh.updateVariables(), because both solvers write
            // to the same variables.
            double incremental = softError(all);

            Solver fresh;
            for (auto& c : all) ASSERT_TRUE(fresh.addConstraint(c)) << "step " << step;
            fresh.updateVariables();
            double reference = softError(all);
            // The tolerance grows with the error: a reference of 3000 permits a difference of
            // 0.003, while below 1 it stays at 1e-6.
            ASSERT_NEAR(incremental, reference, 1e-6 * std::max(1.0, reference)) << "step " << step;
            s.updateVariables();  // the values again belong to the incremental solver
        }
    }
}
