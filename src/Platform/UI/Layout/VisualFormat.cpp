/*
 * Turns a layout format string into constraint descriptions in two stages. A hand-written parser
 * moves a single cursor through the text and fills two lists: the elements (views or the
 * superview's edge) and the connections between them. The entry point then checks the options and
 * emits size, spacing and alignment constraints, in that order. Failures return before the first
 * constraint is emitted, so a result with an error has no constraints.
 */
#include "Platform/UI/Layout/VisualFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace ui {

namespace {

// Far beyond any screen, well inside what the solver computes with exactly enough.
constexpr double kMaxConstant = 1e7;

// One condition on a size or a gap: "(>=50@750)" becomes GreaterThanOrEqual, 50 and priority 750.
// When view is set, constant stays 0.
struct Predicate {
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0;
    std::string view;  // set when the predicate relates to another view's size
    float priority = 1000;
};

struct Element {
    bool superview = false;
    std::string name;
    std::vector<Predicate> predicates;
};

struct Connection {
    bool standard = false;  // a lone "-"
    std::vector<Predicate> predicates;  // empty and not standard: adjacent, 0 apart
};

// Keeps references to its three arguments, so they must outlive the parser. Good for one run():
// the cursor, lists and error are not reset, and the lists are complete only when run() returned
// true.
class Parser {
public:
    Parser(const std::string& format, const std::map<std::string, double>& metrics,
           const std::set<std::string>& views)
        : text_(format), metrics_(metrics), views_(views) {}

    // The axis prefix must be the very first two characters; without one the layout is horizontal.
    // On success elements_ holds exactly one entry more than connections_, which parse() relies on
    // when it indexes i + 1. For "|-[a]-[b]" that is three elements and two connections.
    bool run() {
        if (text_.compare(0, 2, "H:") == 0) {
            pos_ = 2;
        } else if (text_.compare(0, 2, "V:") == 0) {
            vertical_ = true;
            pos_ = 2;
        }
        skipSpaces();
        if (atEnd()) return fail("Expected a view");
        if (peek() == '|') {
            ++pos_;
            elements_.push_back(Element{true, {}, {}});
            if (!parseConnection()) return false;
            skipSpaces();
            if (peek() != '[') return fail("Expected a '[' to begin a view");
        }
        for (;;) {
            if (!parseView()) return false;
            skipSpaces();
            if (atEnd()) return true;
            if (!parseConnection()) return false;
            skipSpaces();
            if (peek() == '|') {
                ++pos_;
                elements_.push_back(Element{true, {}, {}});
                skipSpaces();
                if (!atEnd()) return fail("Nothing may follow the superview's edge");
                return true;
            }
            if (peek() != '[') return fail("Expected a view or the superview's edge '|'");
        }
    }

    bool vertical() const { return vertical_; }
    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<Connection>& connections() const { return connections_; }
    const std::string& error() const { return error_; }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void skipSpaces() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    static bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Returns false so that callers can return its result directly. Only the first reason is kept.
    // The caret goes under pos_ as it stands now, so code that has read past the offending token
    // puts pos_ back first: for "[a(q)]" with q unknown, the caret lands under column 3, counting
    // from 0.
    bool fail(const std::string& reason) {
        if (error_.empty()) {
            error_ = "Unable to parse constraint format: " + reason + "\n" + text_ + "\n" +
                     std::string(std::min(pos_, text_.size()), ' ') + "^";
        }
        return false;
    }

    std::string parseName() {
        std::size_t start = pos_;
        if (!isNameStart(peek())) return {};
        while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // Plain decimals only: [sign] digits [. digits].
    std::optional<double> parseNumber(bool allowSign) {
        std::size_t p = pos_;
        if (allowSign && p < text_.size() && (text_[p] == '-' || text_[p] == '+')) ++p;
        std::size_t digits = p;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p;
        if (p < text_.size() && text_[p] == '.') {
            ++p;
            while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p;
        }
        // At least one digit is required, on either side of the point: "5." and ".5" pass, "." and
        // "-" do not. A miss leaves pos_ alone so that parseConstant() can try a name instead.
        if (p == digits || (p == digits + 1 && text_[digits] == '.')) return std::nullopt;
        // Only the scanned slice goes to strtod, so it cannot take in an exponent: "1e3" reads as
        // 1, and the "e" left over then fails the caller's next check.
        double v = std::strtod(text_.substr(pos_, p - pos_).c_str(), nullptr);
        pos_ = p;
        return v;
    }

    // A number or a metric name. Either must be finite and of a size a layout can hold:
    // a 400-digit number reads as infinity and would lay views out at NaN.
    std::optional<double> parseConstant(bool allowSign, std::string* nameOut = nullptr) {
        std::size_t start = pos_;
        std::optional<double> value = parseNumber(allowSign);
        if (!value) {
            std::string name = parseName();
            if (name.empty()) {
                fail("Expected a number or a metric name");
                return std::nullopt;
            }
            // Metrics win over views: a name found in both is read as the metric's value. The sign
            // rule covers literals only, so a metric may be negative even where allowSign is
            // false.
            auto it = metrics_.find(name);
            if (it != metrics_.end()) {
                value = it->second;
            } else if (nameOut) {
                *nameOut = name;
                // The 0 only marks success; the caller must look at nameOut before using it, and
                // check that the name exists.
                return 0.0;
            } else {
                pos_ = start;
                fail(name + " is not a key in the metrics dictionary");
                return std::nullopt;
            }
        }
        if (!std::isfinite(*value) || std::fabs(*value) > kMaxConstant) {
            pos_ = start;
            fail("A number must be finite and at most 1e7 in size");
            return std::nullopt;
        }
        return value;
    }

    // Reads an optional relation, a value and an optional "@priority". With no relation the
    // default Equal stays. Only a view's predicate may name another view; names in a connection
    // must be metrics. Trailing spaces are consumed so that parsePredicateList() can test for ','
    // or ')' at once.
    bool parsePredicate(bool forView, Predicate& out) {
        skipSpaces();
        if (text_.compare(pos_, 2, "==") == 0) {
            pos_ += 2;
        } else if (text_.compare(pos_, 2, "<=") == 0) {
            out.relation = LayoutRelation::LessThanOrEqual;
            pos_ += 2;
        } else if (text_.compare(pos_, 2, ">=") == 0) {
            out.relation = LayoutRelation::GreaterThanOrEqual;
            pos_ += 2;
        }
        skipSpaces();
        std::size_t start = pos_;
        std::string viewName;
        auto constant = parseConstant(true, forView ? &viewName : nullptr);
        if (!constant) return false;
        if (!viewName.empty()) {
            if (!views_.count(viewName)) {
                pos_ = start;
                return fail(viewName + " is not a key in the views or metrics dictionaries");
            }
            out.view = viewName;
        } else {
            out.constant = *constant;
        }
        skipSpaces();
        if (peek() == '@') {
            ++pos_;
            std::size_t at = pos_;
            auto priority = parseConstant(false);
            if (!priority) return false;
            if (*priority <= 0 || *priority > 1000) {
                pos_ = at;
                return fail("A priority must be greater than 0 and at most 1000");
            }
            out.priority = static_cast<float>(*priority);
        }
        skipSpaces();
        return true;
    }

    // "(" predicate ("," predicate)* ")"
    bool parsePredicateList(bool forView, std::vector<Predicate>& out) {
        ++pos_;  // '('
        for (;;) {
            // A fresh Predicate per round keeps one entry's relation or priority from leaking into
            // the next: in "(>=50@500,<=100)" the second has priority 1000.
            Predicate p;
            if (!parsePredicate(forView, p)) return false;
            out.push_back(p);
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ')') {
                ++pos_;
                return true;
            }
            return fail("Expected ')' to end the predicate list");
        }
    }

    bool parseView() {
        skipSpaces();
        if (peek() != '[') return fail("Expected a '[' to begin a view");
        ++pos_;
        skipSpaces();
        std::size_t start = pos_;
        Element e;
        e.name = parseName();
        if (e.name.empty()) return fail("Expected a view name");
        if (!views_.count(e.name)) {
            pos_ = start;
            return fail(e.name + " is not a key in the views dictionary");
        }
        skipSpaces();
        if (peek() == '(' && !parsePredicateList(true, e.predicates)) return false;
        skipSpaces();
        if (peek() != ']') return fail("Expected a ']' to end the view");
        ++pos_;
        elements_.push_back(std::move(e));
        return true;
    }

    // Accepts nothing at all (0 apart), a lone "-", a bare value as in "-8-", or a list as in
    // "-(>=8,<=20)-". The '[' or '|' that follows is looked at but not consumed, because run()
    // decides which of the two is allowed there.
    bool parseConnection() {
        skipSpaces();
        Connection c;
        if (peek() == '-') {
            ++pos_;
            skipSpaces();
            if (peek() == '[' || peek() == '|') {
                c.standard = true;
            } else {
                if (peek() == '(') {
                    if (!parsePredicateList(false, c.predicates)) return false;
                } else {
                    // A bare number here is never signed: "-5-" would be ambiguous.
                    if (peek() == '-') return fail("A negative spacing needs parentheses: -(-5)-");
                    Predicate p;
                    auto v = parseConstant(false);
                    if (!v) return false;
                    p.constant = *v;
                    c.predicates.push_back(p);
                }
                skipSpaces();
                if (peek() != '-') return fail("Expected a '-' to end the connection");
                ++pos_;
            }
        } else if (peek() != '[' && peek() != '|') {
            return fail("Expected a connection '-' or a view");
        }
        connections_.push_back(std::move(c));
        return true;
    }

    const std::string& text_;
    const std::map<std::string, double>& metrics_;
    const std::set<std::string>& views_;
    std::size_t pos_ = 0;
    bool vertical_ = false;
    std::vector<Element> elements_;
    std::vector<Connection> connections_;
    std::string error_;
};

LayoutAttribute sizeAttribute(bool vertical) { return vertical ? LayoutAttribute::Height : LayoutAttribute::Width; }

}  // namespace

VisualFormatResult VisualFormat::parse(const std::string& format, unsigned options,
                                       const std::map<std::string, double>& metrics,
                                       const std::set<std::string>& views) {
    VisualFormatResult result;
    Parser parser(format, metrics, views);
    if (!parser.run()) {
        result.error = parser.error();
        return result;
    }
    const bool vertical = parser.vertical();
    const unsigned direction = options & LayoutFormatDirectionMask;
    // Both direction bits set together name no direction. This is refused for vertical layouts
    // too, which otherwise ignore the direction.
    if (direction == (LayoutFormatDirectionLeftToRight | LayoutFormatDirectionRightToLeft)) {
        result.error = "Unable to parse constraint format: unknown direction option";
        return result;
    }
    const bool reversed = !vertical && direction == LayoutFormatDirectionRightToLeft;
    // lead is the edge the text starts from and trail the one it ends at. Right to left gives lead
    // = Right and trail = Left, so a "|" at the start of the string means the superview's right
    // edge.
    LayoutAttribute lead = LayoutAttribute::Top, trail = LayoutAttribute::Bottom;
    if (!vertical) {
        if (direction == LayoutFormatDirectionLeadingToTrailing) {
            lead = LayoutAttribute::Leading;
            trail = LayoutAttribute::Trailing;
        } else {
            lead = reversed ? LayoutAttribute::Right : LayoutAttribute::Left;
            trail = reversed ? LayoutAttribute::Left : LayoutAttribute::Right;
        }
    }

    std::vector<LayoutAttribute> alignments;
    for (unsigned a = static_cast<unsigned>(LayoutAttribute::Left); a <= static_cast<unsigned>(LayoutAttribute::Baseline);
         ++a) {
        if (!(options & (1u << a))) continue;
        auto attr = static_cast<LayoutAttribute>(a);
        // Alignment must run across the layout's axis, since the connections already place the
        // edges along it: AlignAllTop suits "H:", AlignAllLeft suits "V:".
        if (attr == LayoutAttribute::Width || attr == LayoutAttribute::Height || vertical == layoutAttributeIsVertical(attr)) {
            result.error = std::string("Unable to parse constraint format: the alignment options must be ") +
                           (vertical ? "horizontal edges or centres for a vertical layout"
                                     : "vertical edges, centres or baselines for a horizontal layout");
            return result;
        }
        alignments.push_back(attr);
    }

    const auto& elements = parser.elements();
    const auto& connections = parser.connections();
    const std::string super(superviewItem);

    std::vector<std::size_t> viewIndices;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.superview) continue;
        // One size constraint per predicate. Horizontally, "[a(44)]" gives a.Width = 44 with no
        // second item, and "[b(==a)]" gives b.Width = a.Width.
        for (auto& p : e.predicates) {
            LayoutConstraintDescription d;
            d.firstItem = e.name;
            d.firstAttribute = sizeAttribute(vertical);
            d.relation = p.relation;
            d.priority = p.priority;
            if (!p.view.empty()) {
                d.secondItem = p.view;
                d.secondAttribute = sizeAttribute(vertical);
            } else {
                d.constant = p.constant;
            }
            result.constraints.push_back(d);
        }
        viewIndices.push_back(i);
    }

    // Connection i lies between elements i and i + 1.
    for (std::size_t i = 0; i < connections.size(); ++i) {
        const Element& left = elements[i];
        const Element& right = elements[i + 1];
        const std::string leftName = left.superview ? super : left.name;
        const std::string rightName = right.superview ? super : right.name;
        // A view offers its trail edge to what follows and its lead edge to what precedes. The
        // superview is the other way round, because its neighbour lies inside it: lead when it
        // comes first, trail when it comes last.
        const LayoutAttribute leftAttr = left.superview ? lead : trail;
        const LayoutAttribute rightAttr = right.superview ? trail : lead;
        std::vector<Predicate> predicates = connections[i].predicates;
        if (predicates.empty()) {
            Predicate p;
            // Only a lone "-" gets a non-zero default: 20 next to the superview, 8 between views.
            // Plain adjacency keeps the constant 0.
            if (connections[i].standard)
                p.constant = (left.superview || right.superview) ? standardSuperviewSpacing : standardSpacing;
            predicates.push_back(p);
        }
        for (auto& p : predicates) {
            // The item further along the axis comes first: later = earlier + spacing.
            LayoutConstraintDescription d;
            d.relation = p.relation;
            d.constant = p.constant;
            d.priority = p.priority;
            // Right to left, the later item lies further left, so the pair is swapped to keep a
            // positive spacing a gap: "[a]-[b]" gives a.Left = b.Right + 8, where left to right
            // gives b.Left = a.Right + 8.
            if (reversed) {
                d.firstItem = leftName;
                d.firstAttribute = leftAttr;
                d.secondItem = rightName;
                d.secondAttribute = rightAttr;
            } else {
                d.firstItem = rightName;
                d.firstAttribute = rightAttr;
                d.secondItem = leftName;
                d.secondAttribute = leftAttr;
            }
            result.constraints.push_back(d);
        }
    }

    for (auto attr : alignments) {
        // Each view is aligned to the one before it, so n views give n - 1 constraints per
        // attribute: "[a][b][c]" with AlignAllTop gives b.Top = a.Top and c.Top = b.Top. A single
        // view gives none, and the superview takes no part.
        for (std::size_t k = 1; k < viewIndices.size(); ++k) {
            LayoutConstraintDescription d;
            d.firstItem = elements[viewIndices[k]].name;
            d.firstAttribute = attr;
            d.secondItem = elements[viewIndices[k - 1]].name;
            d.secondAttribute = attr;
            result.constraints.push_back(d);
        }
    }
    return result;
}

}  // namespace ui
