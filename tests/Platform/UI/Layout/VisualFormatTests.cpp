/*
 * Checks the visual format parser at two levels. First the parsed constraint descriptions are
 * turned into text by describe() and compared with expected lists, and bad formats are matched
 * against their error messages. Then Scene feeds the same descriptions into a Solver, where each
 * view is four variables inside a fixed container, and the resulting frames are compared. Both
 * levels accept the view names in kViews and no others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <map>
#include <sstream>

#include "Platform/UI/Layout/Solver.h"
#include "Platform/UI/Layout/VisualFormat.h"

using namespace ui;
using layout::Expression;
using layout::Variable;

namespace {

// NotAnAttribute leaves the switch and becomes "none". Without a default label, compilers that
// warn about unhandled enumerators can point here when an attribute is added.
const char* attributeName(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left: return "left";
        case LayoutAttribute::Right: return "right";
        case LayoutAttribute::Top: return "top";
        case LayoutAttribute::Bottom: return "bottom";
        case LayoutAttribute::Leading: return "leading";
        case LayoutAttribute::Trailing: return "trailing";
        case LayoutAttribute::Width: return "width";
        case LayoutAttribute::Height: return "height";
        case LayoutAttribute::CenterX: return "centerX";
        case LayoutAttribute::CenterY: return "centerY";
        case LayoutAttribute::Baseline: return "baseline";
        case LayoutAttribute::NotAnAttribute: break;
    }
    return "none";
}

// "b.leading >= a.trailing + 8 @750"
std::string describe(const LayoutConstraintDescription& d) {
    std::ostringstream out;
    // Neutral parts are left out: a multiplier of 1, an offset of 0 and a priority of 1000. If the
    // parser sets one of them unexpectedly, it shows up in the text and the comparison fails.
    out << d.firstItem << "." << attributeName(d.firstAttribute) << " "
        << (d.relation == LayoutRelation::Equal ? "==" : d.relation == LayoutRelation::LessThanOrEqual ? "<=" : ">=")
        << " ";
    // An empty second item means a comparison with a plain number, as in "a.width == 44"; the
    // second attribute and the multiplier are then not printed.
    if (d.secondItem.empty()) {
        out << d.constant;
    } else {
        out << d.secondItem << "." << attributeName(d.secondAttribute);
        if (d.multiplier != 1) out << " * " << d.multiplier;
        // The sign is printed as the operator and the amount without it, so -5 reads " - 5".
        if (d.constant > 0) out << " + " << d.constant;
        if (d.constant < 0) out << " - " << -d.constant;
    }
    if (d.priority != 1000) out << " @" << d.priority;
    return out.str();
}

// Keeps the parser's order, so the tests compare the sequence of the constraints as well as their
// content.
std::vector<std::string> describeAll(const VisualFormatResult& r) {
    std::vector<std::string> out;
    for (auto& d : r.constraints) out.push_back(describe(d));
    return out;
}

// Names outside this set are errors for the parser; the tests use "zz" and "q" for that.
const std::set<std::string> kViews = {"a", "b", "c"};

}  // namespace

TEST(VisualFormat, ParsesIntoDescriptions) {
    struct Case {
        std::string format;
        unsigned options;
        std::map<std::string, double> metrics;
        // Listed in the order the parser emits: a view's size comes before the connection leading
        // to it, and alignments come last, one option after the other along the whole chain.
        std::vector<std::string> expected;
    };
    // The rows also fix the default gaps: "[a]-[b]" means 8 between views, "|-[a]" means 20 to the
    // container, and "[a][b]" means 0. At the trailing end the container is the first item, so its
    // gap is added with a plus sign.
    const std::vector<Case> cases = {
        {"H:|-10-[a(44)]-0-|", 0, {}, {"a.width == 44", "a.leading == |.leading + 10", "|.trailing == a.trailing"}},
        {"V:[a]-(>=8)-[b(==a)]", 0, {}, {"b.height == a.height", "b.top >= a.bottom + 8"}},
        {"[a]-[b]", 0, {}, {"b.leading == a.trailing + 8"}},
        {"|-[a]-|", 0, {}, {"a.leading == |.leading + 20", "|.trailing == a.trailing + 20"}},
        {"|[a][b]|", 0, {}, {"a.leading == |.leading", "b.leading == a.trailing", "|.trailing == b.trailing"}},
        {"|-pad-[a(w@750)]-(>=pad@low)-|",
         0,
         {{"pad", 15}, {"w", 100}, {"low", 250}},
         {"a.width == 100 @750", "a.leading == |.leading + 15", "|.trailing >= a.trailing + 15 @250"}},
        {"V:[a(>=50,<=100@999)]", 0, {}, {"a.height >= 50", "a.height <= 100 @999"}},
        {"V:[a(5)]-(-5)-|", 0, {}, {"a.height == 5", "|.bottom == a.bottom - 5"}},
        {"|-(padding)-[a]-(>=spacing)-[b]-(padding)-|",
         0,
         {{"padding", 12}, {"spacing", 4}},
         {"a.leading == |.leading + 12", "b.leading >= a.trailing + 4", "|.trailing == b.trailing + 12"}},
        {"[a]-(>=0,<=20)-[b(1.5)]", 0, {}, {"b.width == 1.5", "b.leading >= a.trailing", "b.leading <= a.trailing + 20"}},
        {"[a][b][c]",
         LayoutFormatAlignAllTop | LayoutFormatAlignAllCenterY,
         {},
         {"b.leading == a.trailing", "c.leading == b.trailing", "b.top == a.top", "c.top == b.top", "b.centerY == a.centerY",
          "c.centerY == b.centerY"}},
        {"V:[a]-1-[b]", LayoutFormatAlignAllLeading, {}, {"b.top == a.bottom + 1", "b.leading == a.leading"}},
        {"|-10-[a]-5-[b]", LayoutFormatDirectionLeftToRight, {}, {"a.left == |.left + 10", "b.left == a.right + 5"}},
        // Right to left: the views run from the right edge, so the earlier item is further right.
        {"|-10-[a]-5-[b]", LayoutFormatDirectionRightToLeft, {}, {"|.right == a.right + 10", "a.left == b.right + 5"}},
        {"V:|-10-[a]", LayoutFormatDirectionRightToLeft, {}, {"a.top == |.top + 10"}},
        {"H: | - 10 - [ a ]", 0, {}, {"a.leading == |.leading + 10"}},
    };
    for (auto& c : cases) {
        auto r = VisualFormat::parse(c.format, c.options, c.metrics, kViews);
        ASSERT_TRUE(r.ok()) << c.format << ": " << r.error;
        EXPECT_EQ(describeAll(r), c.expected) << c.format;
    }
}

TEST(VisualFormat, ExplainsBadFormats) {
    struct Case {
        std::string format;
        unsigned options;
        // A fragment that has to occur somewhere in the message; the full text is checked in
        // ErrorPointsAtTheFault.
        std::string reason;
    };
    // The rows with 309 or 400 nines exceed the range of a double. 20000000 fits a double easily
    // but is refused with the same reason, so the parser also limits the size of a number.
    // Priorities 0 and 1001 are errors here, while strength::fromPriority() clamps such values. An
    // alignment has to be across the direction of the format: left is refused for a row and bottom
    // for a column.
    const std::vector<Case> cases = {
        {"", 0, "Expected a view"},
        {"V:", 0, "Expected a view"},
        {"X:[a]", 0, "Expected a '['"},
        {"H:[a", 0, "Expected a ']'"},
        {"[a(44]", 0, "Expected ')'"},
        {"[zz]", 0, "zz is not a key in the views dictionary"},
        {"[a]-gap-[b]", 0, "gap is not a key in the metrics dictionary"},
        {"[a(==q)]", 0, "q is not a key in the views or metrics dictionaries"},
        {"[a]-", 0, "Expected a number or a metric name"},
        {"[a]-5", 0, "Expected a '-' to end the connection"},
        {"[a]-5-5-[b]", 0, "Expected a view or the superview's edge"},
        {"[a]--5-[b]", 0, "negative spacing needs parentheses"},
        {"[a]|[b]", 0, "Nothing may follow the superview's edge"},
        {"|", 0, "Expected a connection"},
        {"|-10-|", 0, "Expected a '['"},
        {"[]", 0, "Expected a view name"},
        {"[a(44@1001)]", 0, "priority"},
        {"[a(44@0)]", 0, "priority"},
        {"[a(44@nope)]", 0, "nope is not a key in the metrics dictionary"},
        {"[a(" + std::string(400, '9') + ")]", 0, "finite"},
        {"|-" + std::string(400, '9') + "-[a]", 0, "finite"},
        {"[a(<=-" + std::string(309, '9') + ")]", 0, "finite"},
        {"[a(20000000)]", 0, "finite"},
        {"[a(44@" + std::string(400, '9') + ")]", 0, "finite"},
        {"[a]-(>=8-[b]", 0, "Expected ')'"},
        {"[a][b]", LayoutFormatAlignAllLeft, "alignment options"},
        {"V:[a][b]", LayoutFormatAlignAllBottom, "alignment options"},
        {"[a][b]", LayoutFormatDirectionMask, "direction"},
    };
    for (auto& c : cases) {
        auto r = VisualFormat::parse(c.format, c.options, {}, kViews);
        EXPECT_FALSE(r.ok()) << c.format;
        // A failed parse must not hand out the constraints it had read before the fault.
        EXPECT_TRUE(r.constraints.empty()) << c.format;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.format << " gave: " << r.error;
    }
    // Metrics arrive as doubles and bypass the reading of digits, so they need the same check.
    // 1e300 is finite but still refused for its size.
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        auto r = VisualFormat::parse("[a]-gap-[b]", 0, {{"gap", bad}}, kViews);
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_NE(r.error.find("finite"), std::string::npos) << r.error;
    }
}

// Pins the whole message, including its layout in three lines. The caret stands under the start of
// the unknown name: "|-10-[a]-" has nine characters, so nine spaces precede it.
TEST(VisualFormat, ErrorPointsAtTheFault) {
    auto r = VisualFormat::parse("|-10-[a]-gap-[b]", 0, {}, kViews);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error,
              "Unable to parse constraint format: gap is not a key in the metrics dictionary\n"
              "|-10-[a]-gap-[b]\n"
              "         ^");
}

namespace {

// Views as plain rectangles of variables inside a fixed 320 x 480 container.
class Scene {
public:
    struct Box {
        Variable x, y, w, h;
    };

    Expression attribute(const std::string& item, LayoutAttribute a) {
        // x and y stay empty for the container, which places its origin at 0, so its right edge is
        // 320 and its bottom edge is 480.
        Expression x, y, w, h;
        if (item == VisualFormat::superviewItem) {
            w = Expression(320);
            h = Expression(480);
        } else {
            // The first mention of a name creates its variables and later mentions find the same
            // ones. That ties together formats added separately, such as one for the row and one
            // for the column.
            Box& b = boxes_[item];
            x = b.x;
            y = b.y;
            w = b.w;
            h = b.h;
        }
        switch (a) {
            case LayoutAttribute::Left:
            // Leading is always the left edge in this scene, so right-to-left rows work only
            // because the parser emits left and right for them.
            case LayoutAttribute::Leading: return x;
            case LayoutAttribute::Right:
            case LayoutAttribute::Trailing: return x + w;
            case LayoutAttribute::Width: return w;
            case LayoutAttribute::CenterX: return x + w / 2;
            case LayoutAttribute::Top: return y;
            case LayoutAttribute::Bottom:
            // The boxes have no text, so the baseline is taken as the bottom edge.
            case LayoutAttribute::Baseline: return y + h;
            case LayoutAttribute::Height: return h;
            case LayoutAttribute::CenterY: return y + h / 2;
            case LayoutAttribute::NotAnAttribute: break;
        }
        return Expression();
    }

    // False with the reason when the format is bad or a required constraint conflicts.
    bool add(const std::string& format, unsigned options = 0, const std::map<std::string, double>& metrics = {}) {
        // The whole format is parsed before the solver is touched, so a bad format adds nothing.
        auto r = VisualFormat::parse(format, options, metrics, kViews);
        if (!r.ok()) {
            error = r.error;
            return false;
        }
        for (auto& d : r.constraints) {
            Expression lhs = attribute(d.firstItem, d.firstAttribute);
            // Both sides are moved to the left for the solver: "b.leading == a.trailing + 8"
            // becomes b.x - (a.x + a.w + 8) == 0.
            Expression rhs = d.secondItem.empty() ? Expression(d.constant)
                                                  : attribute(d.secondItem, d.secondAttribute) * d.multiplier + d.constant;
            layout::Relation rel = d.relation == LayoutRelation::Equal ? layout::Relation::Equal
                                   : d.relation == LayoutRelation::LessThanOrEqual ? layout::Relation::LessOrEqual
                                                                                   : layout::Relation::GreaterOrEqual;
            // Constraints added before a conflict stay in the solver, so after a false result the
            // scene holds part of the format.
            if (!solver_.addConstraint(layout::Constraint(lhs - rhs, rel, layout::strength::fromPriority(d.priority)))) {
                error = solver_.lastErrorMessage();
                return false;
            }
        }
        return true;
    }

    // x, y, width, height after solving.
    std::vector<double> frame(const std::string& name) {
        solver_.updateVariables();
        // A name that no add() mentioned gets a new box here, which no constraint binds.
        Box& b = boxes_[name];
        return {b.x.value(), b.y.value(), b.w.value(), b.h.value()};
    }

    // Holds the reason for the latest failure; a successful add() doesn't clear it.
    std::string error;

private:
    layout::Solver solver_;
    std::map<std::string, Box> boxes_;
};

}  // namespace

TEST(VisualFormat, SolvesInA320WideContainer) {
    struct Case {
        std::vector<std::string> formats;
        unsigned options;
        std::map<std::string, double> metrics;
        std::map<std::string, std::vector<double>> frames;
    };
    // In the first row 320 - 3 * 10 leaves 290 for two equal widths, so each is 145 and b starts
    // at 165. Right to left, a ends 10 before the right edge, so x is 320 - 10 - 50 = 260. Aligned
    // centres put b, 20 high, at y = 20, because a's centre is 10 + 20 = 30. The gap of -5 pushes
    // a's bottom to 485 and its top to 480.
    const std::vector<Case> cases = {
        {{"|-10-[a]-10-[b(==a)]-10-|", "V:|[a(30)]", "V:|[b(30)]"}, 0, {}, {{"a", {10, 0, 145, 30}}, {"b", {165, 0, 145, 30}}}},
        {{"|-[a(100)]", "V:|-[a(10)]"}, 0, {}, {{"a", {20, 20, 100, 10}}}},
        {{"[a(100)]-|", "V:[a(10)]-|"}, 0, {}, {{"a", {200, 450, 100, 10}}}},
        {{"|-padding-[a]-padding-|", "V:|-padding-[a(height)]"},
         0,
         {{"padding", 12}, {"height", 44}},
         {{"a", {12, 12, 296, 44}}}},
        // The stronger of two optional spacings decides where the fixed-width view goes.
        {{"|-(20@250)-[a(200)]-(40@750)-|", "V:|[a(1)]"}, 0, {}, {{"a", {80, 0, 200, 1}}}},
        {{"|-10-[a(50)]", "V:|[a(1)]"}, LayoutFormatDirectionRightToLeft, {}, {{"a", {260, 0, 50, 1}}}},
        {{"V:|-20-[a(30)]-(>=8)-[b(==a)]-20-|", "|[a(5)]", "|[b(5)]"}, 0, {}, {{"a", {0, 20, 5, 30}}, {"b", {0, 430, 5, 30}}}},
        {{"|[a(100)][b(100)]", "V:|-10-[a(40)]", "V:[b(20)]"},
         LayoutFormatAlignAllCenterY,
         {},
         {{"a", {0, 10, 100, 40}}, {"b", {100, 20, 100, 20}}}},
        {{"V:[a(5)]-(-5)-|", "|[a]|"}, 0, {}, {{"a", {0, 480, 320, 5}}}},
    };
    for (auto& c : cases) {
        Scene scene;
        // The options go to the first format alone, since an alignment that suits a row, such as
        // LayoutFormatAlignAllCenterY, doesn't suit the column formats after it.
        for (std::size_t i = 0; i < c.formats.size(); ++i)
            ASSERT_TRUE(scene.add(c.formats[i], i == 0 ? c.options : 0, c.metrics)) << c.formats[i] << ": " << scene.error;
        // The doubles are compared exactly, so new rows need frames that come out without
        // rounding.
        for (auto& [name, frame] : c.frames) EXPECT_EQ(scene.frame(name), frame) << c.formats[0] << " view " << name;
    }
}

TEST(VisualFormat, OverConstrainedFormatIsReported) {
    Scene scene;
    // 10 + 44 + 0 cannot fill 320.
    EXPECT_FALSE(scene.add("H:|-10-[a(44)]-0-|"));
    // The format itself parses; this text comes from the solver, which shows that the conflict is
    // found when the constraints are added.
    EXPECT_NE(scene.error.find("cannot be satisfied"), std::string::npos) << scene.error;
}
