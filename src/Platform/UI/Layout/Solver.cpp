/*
 * Solves linear equalities and inequalities with a simplex tableau that is kept between calls, so
 * a change continues from the last solution. rows_ maps a basic symbol to its expression in the
 * non-basic ones; those stand at zero, so a row's constant is the value of its symbol. objective_
 * holds the weighted errors of the soft constraints. Adding or removing a constraint brings a row
 * in or out and then runs optimize(), while suggestValue() shifts constants and runs
 * dualOptimize(). The results reach the variables in updateVariables(), which the caller must run
 * after its changes.
 */
#include "Platform/UI/Layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::layout {

namespace {

// Coefficients below this count as zero and leave the row. Otherwise rounding residue from
// cancelled terms could be picked as a pivot, and dividing by it would blow up the row.
constexpr double kEpsilon = 1e-8;

bool nearZero(double v) { return std::fabs(v) < kEpsilon; }

}  // namespace

// --- expressions ---

double Expression::value() const {
    double v = constant_;
    for (auto& t : terms_) v += t.coefficient * t.variable.value();
    return v;
}

Expression& Expression::operator+=(const Expression& other) {
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression& Expression::operator-=(const Expression& other) {
    for (auto& t : other.terms_) terms_.push_back(Term{t.variable, -t.coefficient});
    constant_ -= other.constant_;
    return *this;
}

Expression& Expression::operator*=(double factor) {
    for (auto& t : terms_) t.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

// The left operand is taken by value, so the result is built in that copy and both inputs keep
// their contents.
Expression operator+(Expression a, const Expression& b) { return a += b; }
Expression operator-(Expression a, const Expression& b) { return a -= b; }
Expression operator-(Expression a) { return a *= -1; }
Expression operator*(Expression a, double factor) { return a *= factor; }
Expression operator*(double factor, Expression a) { return a *= factor; }
Expression operator/(Expression a, double divisor) { return a *= 1.0 / divisor; }

// --- strengths and constraints ---

double strength::fromPriority(double priority) {
    if (priority >= 1000) return required;
    priority = std::max(priority, 1.0);
    // 750 / 125 = 6 gives 1e6 and 375 gives 1e3. 999 gives about 9.8e7, still below required
    // (1e8), so no priority under 1000 becomes required.
    return std::pow(10.0, priority / 125.0);
}

Constraint::Constraint(const Expression& expression, Relation relation, double s) {
    auto d = std::make_shared<Data>();
    d->expression = expression;
    d->relation = relation;
    // A strength becomes a weight in the objective, and optimize() relies on weights not being
    // negative for its minimum to be bounded. Values above required collapse to exactly required.
    d->strength = std::clamp(s, 0.0, strength::required);
    data_ = std::move(d);
}

const Expression& Constraint::expression() const {
    static const Expression empty;
    return data_ ? data_->expression : empty;
}

Relation Constraint::relation() const { return data_ ? data_->relation : Relation::Equal; }

double Constraint::strength() const { return data_ ? data_->strength : strength::required; }

// The result has new data and therefore its own key(), so the solver treats it as a different
// constraint from this one.
Constraint Constraint::withStrength(double s) const { return Constraint(expression(), relation(), s); }

// Everything moves to the left side: x + 10 == y is stored as x - y + 10 = 0. Repeated variables
// stay as separate terms here and are merged when createRow() adds them to a row.
Constraint operator==(const Expression& a, const Expression& b) { return Constraint(a - b, Relation::Equal); }
Constraint operator<=(const Expression& a, const Expression& b) { return Constraint(a - b, Relation::LessOrEqual); }
Constraint operator>=(const Expression& a, const Expression& b) { return Constraint(a - b, Relation::GreaterOrEqual); }

// --- rows ---

double Solver::Row::coefficientFor(Symbol s) const {
    auto it = std::lower_bound(cells.begin(), cells.end(), s, [](auto& c, Symbol v) { return c.first < v; });
    return it != cells.end() && it->first == s ? it->second : 0.0;
}

void Solver::Row::add(Symbol s, double coefficient) {
    auto it = std::lower_bound(cells.begin(), cells.end(), s, [](auto& c, Symbol v) { return c.first < v; });
    if (it != cells.end() && it->first == s) {
        it->second += coefficient;
        // A cancelled cell is erased, not kept as zero, because allDummies() and the pivot
        // searches go by which cells are present.
        if (nearZero(it->second)) cells.erase(it);
    } else if (!nearZero(coefficient)) {
        cells.insert(it, {s, coefficient});
    }
}

// Merges two sorted cell lists in one pass, which keeps the order that the binary searches rely
// on. Terms that cancel are dropped: 2a + 3b plus -2 times (a + b) leaves just b.
void Solver::Row::add(const Row& other, double factor) {
    constant += other.constant * factor;
    std::vector<std::pair<Symbol, double>> merged;
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.begin();
    auto b = other.cells.begin();
    while (a != cells.end() || b != other.cells.end()) {
        if (b == other.cells.end() || (a != cells.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells.end() || b->first < a->first) {
            double v = b->second * factor;
            if (!nearZero(v)) merged.emplace_back(b->first, v);
            ++b;
        } else {
            double v = a->second + b->second * factor;
            if (!nearZero(v)) merged.emplace_back(a->first, v);
            ++a;
            ++b;
        }
    }
    cells = std::move(merged);
}

void Solver::Row::remove(Symbol s) {
    auto it = std::lower_bound(cells.begin(), cells.end(), s, [](auto& c, Symbol v) { return c.first < v; });
    if (it != cells.end() && it->first == s) cells.erase(it);
}

void Solver::Row::negate() {
    constant = -constant;
    for (auto& c : cells) c.second = -c.second;
}

// Divides by the negated coefficient of s, moving s to the other side. For 0 = 6 + 2s - 4t the
// factor is -0.5, giving s = -3 + 2t.
void Solver::Row::solveFor(Symbol s) {
    double factor = -1.0 / coefficientFor(s);
    remove(s);
    constant *= factor;
    for (auto& c : cells) c.second *= factor;
}

// Moving lhs to the right turns the row into the `0 = row` form. For a = 4 - 2b that is 0 = 4 - 2b
// - a, hence b = 2 - 0.5a. rhs must be present in the row, and lhs must not be.
void Solver::Row::solveFor(Symbol lhs, Symbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

bool Solver::Row::substitute(Symbol s, const Row& row) {
    double c = coefficientFor(s);
    if (c == 0) return false;
    // s has to go before the row is added, or its old cell would stay next to the expression that
    // replaces it.
    remove(s);
    add(row, c);
    return true;
}

// --- solver ---

Solver::Solver() { reset(); }
Solver::~Solver() = default;

void Solver::reset() {
    // Slot 0 is occupied by Invalid, so real symbols start at 1 and a symbol of 0 can mean "none"
    // in tags and searches.
    kinds_.assign(1, Kind::Invalid);
    rows_.clear();
    objective_ = Row{};
    artificial_ = nullptr;
    infeasible_.clear();
    constraints_.clear();
    variables_.clear();
    edits_.clear();
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
}

bool Solver::fail(SolverError error, std::string message) {
    lastError_ = error;
    lastErrorMessage_ = std::move(message);
    return false;
}

Solver::Symbol Solver::newSymbol(Kind kind) {
    // The kind's index is the symbol itself. Symbols are not reused before reset(), so the list
    // grows with constraints that come and go.
    kinds_.push_back(kind);
    return static_cast<Symbol>(kinds_.size() - 1);
}

// The entry keeps a copy of the variable, which shares its data. That keeps the address used as
// the key alive, so another variable cannot take it over.
Solver::Symbol Solver::symbolFor(const Variable& v) {
    auto it = variables_.find(v.key());
    if (it != variables_.end()) return it->second.symbol;
    Symbol s = newSymbol(Kind::External);
    variables_.emplace(v.key(), VariableEntry{v, s});
    return s;
}

// Turns a constraint into a row reading 0 = row, with helper symbols recorded in the tag. Soft
// constraints also add their error weights to the objective here, before the row is in the
// tableau; the later substitutions keep both in step. Example: a required x >= 44 gives -44 + x -
// slack, negated to 44 - x + slack, and solving for x yields x = 44 + slack.
Solver::Row Solver::createRow(const Constraint& c, Tag& tag) {
    const Expression& e = c.expression();
    Row row;
    row.constant = e.constant();
    for (auto& t : e.terms()) {
        if (nearZero(t.coefficient)) continue;
        Symbol s = symbolFor(t.variable);
        // A variable that is already basic is replaced by its row. Rows may mention only non-basic
        // symbols, or their constants would no longer be the values.
        auto it = rows_.find(s);
        if (it != rows_.end())
            row.add(it->second, t.coefficient);
        else
            row.add(s, t.coefficient);
    }
    const bool required = strength::isRequired(c.strength());
    switch (c.relation()) {
        case Relation::LessOrEqual:
        case Relation::GreaterOrEqual: {
            // expr <= 0 becomes expr + slack = 0; a soft one gets an error term that lets
            // the expression cross the bound at a cost.
            double sign = c.relation() == Relation::LessOrEqual ? 1.0 : -1.0;
            Symbol slack = newSymbol(Kind::Slack);
            tag.marker = slack;
            row.add(slack, sign);
            if (!required) {
                Symbol error = newSymbol(Kind::Error);
                tag.other = error;
                row.add(error, -sign);
                objective_.add(error, c.strength());
            }
            break;
        }
        case Relation::Equal:
            if (required) {
                // Marks the row so the constraint can be found again on removal.
                Symbol dummy = newSymbol(Kind::Dummy);
                tag.marker = dummy;
                row.add(dummy, 1.0);
            } else {
                Symbol plus = newSymbol(Kind::Error);
                Symbol minus = newSymbol(Kind::Error);
                tag.marker = plus;
                tag.other = minus;
                // plus measures how far the expression lies above zero and minus how far below.
                // Both cost the same, so the optimum leaves at least one of them at zero when the
                // strength is above zero.
                row.add(plus, -1.0);
                row.add(minus, 1.0);
                objective_.add(plus, c.strength());
                objective_.add(minus, c.strength());
            }
            break;
    }
    // Makes the constant non-negative, which chooseSubject() and the artificial variable need for
    // a feasible start. The sign change is harmless because the row equals zero.
    if (row.constant < 0) row.negate();
    return row;
}

// Picks the symbol the new row can be solved for without breaking feasibility. External symbols
// come first since they may take either sign. For a restricted one, 0 = 5 - s + ... gives s = 5 +
// ..., which is not negative. Returns 0 if nothing fits, and the caller then uses an artificial
// variable.
Solver::Symbol Solver::chooseSubject(const Row& row, const Tag& tag) const {
    for (auto& [s, c] : row.cells)
        if (kindOf(s) == Kind::External) return s;
    // A new restricted symbol with a negative coefficient keeps the row feasible.
    if (isRestricted(tag.marker) && row.coefficientFor(tag.marker) < 0) return tag.marker;
    if (tag.other && isRestricted(tag.other) && row.coefficientFor(tag.other) < 0) return tag.other;
    return 0;
}

bool Solver::allDummies(const Row& row) const {
    for (auto& [s, c] : row.cells)
        if (kindOf(s) != Kind::Dummy) return false;
    return true;
}

// Reached for required constraints only: a soft one has a helper symbol with a negative
// coefficient that chooseSubject() can take unless an external is found.
bool Solver::addWithArtificialVariable(const Row& row) {
    // Minimise an artificial variable standing for the row; the row is satisfiable with
    // the tableau exactly when the minimum is zero.
    Symbol art = newSymbol(Kind::Slack);
    rows_.emplace(art, row);
    Row artificial = row;
    // The copy serves as the objective, and this pointer lets substitute() update it with every
    // pivot. It must be cleared before the local row goes out of scope.
    artificial_ = &artificial;
    bool optimized = optimize(artificial);
    artificial_ = nullptr;
    bool ok = optimized && nearZero(artificial.constant);

    auto it = rows_.find(art);
    if (it != rows_.end()) {
        Row basic = std::move(it->second);
        rows_.erase(it);
        // Infeasible: dropping the artificial's own row leaves the old system untouched.
        if (!ok || basic.cells.empty()) return ok;
        // The artificial is still basic, but at zero. A pivot at zero moves no other value, so a
        // restricted symbol can take its place whatever the sign of its coefficient.
        Symbol entering = 0;
        for (auto& [s, c] : basic.cells)
            if (isRestricted(s)) {
                entering = s;
                break;
            }
        if (!entering) return false;
        basic.solveFor(art, entering);
        substitute(entering, basic);
        rows_.emplace(entering, std::move(basic));
    }
    // From here the artificial is fixed at zero, so its column can be dropped from the rows and
    // the objective.
    for (auto& [b, r] : rows_) r.remove(art);
    objective_.remove(art);
    return ok;
}

// Replaces a symbol that has become basic in the rows, the objective and the artificial objective
// if there is one. Restricted rows whose constant turns negative are queued for dualOptimize().
// The row being pivoted must be out of rows_ during the call, so callers insert it afterwards.
void Solver::substitute(Symbol symbol, const Row& row) {
    for (auto& [b, r] : rows_) {
        if (r.substitute(symbol, row) && kindOf(b) != Kind::External && r.constant < 0) infeasible_.push_back(b);
    }
    objective_.substitute(symbol, row);
    if (artificial_) artificial_->substitute(symbol, row);
}

// Primal simplex: raises a non-basic symbol that lowers the objective until none is left. The
// objective passed in must be objective_ or the row artificial_ points to, because substitute()
// updates just those; another row would not change and the loop would not end.
bool Solver::optimize(Row& objective) {
    for (;;) {
        // Lowest-numbered improving symbol first (Bland's rule, so pivots cannot cycle).
        Symbol entering = 0;
        for (auto& [s, c] : objective.cells)
            if (kindOf(s) != Kind::Dummy && c < 0) {
                entering = s;
                break;
            }
        if (!entering) return true;

        Symbol leaving = 0;
        double best = std::numeric_limits<double>::infinity();
        for (auto& [b, r] : rows_) {
            if (kindOf(b) == Kind::External) continue;
            double c = r.coefficientFor(entering);
            if (c >= 0) continue;
            // How far the entering symbol can grow before this row reaches zero. With 6 - 2e and 4
            // - e the limits are 3 and 4, so the first row leaves; taking the second would drive
            // the first to -2. Ties go to the lower symbol, which keeps the choice independent of
            // hash order.
            double ratio = -r.constant / c;
            if (ratio < best || (ratio == best && b < leaving)) {
                best = ratio;
                leaving = b;
            }
        }
        if (!leaving) return false;  // unbounded: cannot happen with non-negative errors

        auto it = rows_.find(leaving);
        Row row = std::move(it->second);
        rows_.erase(it);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        rows_.emplace(entering, std::move(row));
    }
}

// Repairs rows with a negative constant while the objective stays optimal. It expects objective
// coefficients that are already non-negative, as optimize() leaves them.
bool Solver::dualOptimize() {
    while (!infeasible_.empty()) {
        Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        auto it = rows_.find(leaving);
        // Queue entries can be stale: the symbol may have left the basis or been repaired by an
        // earlier pivot, and primal pivots also queue symbols.
        if (it == rows_.end() || it->second.constant >= -kEpsilon) continue;

        Symbol entering = 0;
        double best = std::numeric_limits<double>::infinity();
        for (auto& [s, c] : it->second.cells) {
            if (c <= 0 || kindOf(s) == Kind::Dummy) continue;
            // The smallest ratio keeps the other objective coefficients non-negative after the
            // pivot. With objective 6a + 2b and a row holding 2a + 1b the ratios are 3 and 2, so b
            // enters; choosing a would leave b at -1.
            double ratio = objective_.coefficientFor(s) / c;
            if (ratio < best) {
                best = ratio;
                entering = s;
            }
        }
        if (!entering) {
            infeasible_.clear();
            return false;
        }
        Row row = std::move(it->second);
        rows_.erase(it);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        rows_.emplace(entering, std::move(row));
    }
    return true;
}

// Chooses the row to give up when a non-basic marker must become basic. After dummy rows,
// restricted rows with a negative coefficient come first, by smallest ratio, then those with a
// positive one, and external rows last. Returns 0 if no row mentions the marker.
Solver::Symbol Solver::leavingRowForMarker(Symbol marker) const {
    double r1 = std::numeric_limits<double>::infinity(), r2 = r1;
    Symbol first = 0, second = 0, third = 0, dummy = 0;
    for (auto& [b, r] : rows_) {
        double c = r.coefficientFor(marker);
        if (c == 0) continue;
        if (kindOf(b) == Kind::Dummy) {
            // A redundant equality's row: only dummies, all zero. Pivoting on it moves
            // nothing, where any other row could push that dummy off zero.
            if (!dummy || b < dummy) dummy = b;
        } else if (kindOf(b) == Kind::External) {
            if (!third || b < third) third = b;
        } else if (c < 0) {
            double ratio = -r.constant / c;
            if (ratio < r1 || (ratio == r1 && b < first)) {
                r1 = ratio;
                first = b;
            }
        } else {
            double ratio = r.constant / c;
            if (ratio < r2 || (ratio == r2 && b < second)) {
                r2 = ratio;
                second = b;
            }
        }
    }
    if (dummy) return dummy;
    return first ? first : second ? second : third;
}

// Takes an error's weight back out of the objective. If the error is basic, the objective holds it
// through its row, so the row is subtracted times s instead of the symbol.
void Solver::removeErrorEffects(Symbol error, double s) {
    auto it = rows_.find(error);
    if (it != rows_.end())
        objective_.add(it->second, -s);
    else
        objective_.add(error, -s);
}

bool Solver::addConstraint(const Constraint& constraint) {
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
    if (constraint.isNull()) return fail(SolverError::NullConstraint, "null constraint");
    // Identity is the shared data, not the formula: two constraints built separately from the same
    // expression can both be added.
    if (constraints_.count(constraint.key()))
        return fail(SolverError::DuplicateConstraint, "constraint already added");

    Tag tag;
    Row row = createRow(constraint, tag);
    Symbol subject = chooseSubject(row, tag);
    if (!subject && allDummies(row)) {
        // With x == 10 required, adding a required x == 12 cancels x and leaves a constant of 2
        // over dummies. Dummies are held at zero, so nothing can absorb the 2.
        if (!nearZero(row.constant))
            return fail(SolverError::UnsatisfiableConstraint, "required constraint cannot be satisfied");
        subject = tag.marker;  // redundant with the required equalities: keep it as a marker row
    }
    if (!subject) {
        if (!addWithArtificialVariable(row)) {
            // The search for a feasible point pivoted the tableau: restore the optimum.
            optimize(objective_);
            return fail(SolverError::UnsatisfiableConstraint, "required constraint cannot be satisfied");
        }
    } else {
        // Order matters: solve for the subject, replace it in the existing rows, then insert, so
        // that the new row is not substituted into itself.
        row.solveFor(subject);
        substitute(subject, row);
        rows_.emplace(subject, std::move(row));
    }
    constraints_.emplace(constraint.key(), ConstraintEntry{constraint, tag});
    if (!optimize(objective_)) return fail(SolverError::Internal, "objective unbounded");
    return true;
}

bool Solver::removeConstraint(const Constraint& constraint) {
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
    auto found = constraints_.find(constraint.key());
    if (constraint.isNull() || found == constraints_.end())
        return fail(SolverError::UnknownConstraint, "constraint not in the solver");
    Tag tag = found->second.tag;
    double s = found->second.constraint.strength();
    constraints_.erase(found);

    // Done while the tableau still holds the errors' rows; after the pivot below, the weights
    // could no longer be traced through them.
    if (kindOf(tag.marker) == Kind::Error) removeErrorEffects(tag.marker, s);
    if (tag.other && kindOf(tag.other) == Kind::Error) removeErrorEffects(tag.other, s);

    auto it = rows_.find(tag.marker);
    if (it != rows_.end()) {
        rows_.erase(it);
    } else {
        // Pivot the marker into the basis, then drop its row.
        Symbol leaving = leavingRowForMarker(tag.marker);
        if (!leaving) return fail(SolverError::Internal, "no row for the constraint's marker");
        auto lt = rows_.find(leaving);
        Row row = std::move(lt->second);
        rows_.erase(lt);
        row.solveFor(leaving, tag.marker);
        // The marker's row is not put back into rows_, and that is what removes the constraint:
        // the remaining rows no longer depend on the marker.
        substitute(tag.marker, row);
    }
    if (!optimize(objective_)) return fail(SolverError::Internal, "objective unbounded");
    return true;
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return !constraint.isNull() && constraints_.count(constraint.key()) > 0;
}

bool Solver::addEditVariable(const Variable& variable, double s) {
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
    if (edits_.count(variable.key())) return fail(SolverError::DuplicateEditVariable, "variable already edited");
    // A required edit could clash with other required constraints as soon as its value moves; a
    // soft one can give way.
    if (strength::isRequired(s))
        return fail(SolverError::BadRequiredStrength, "an edit variable cannot be required");
    // The edit is an ordinary soft equality pinned to the variable's current value, so adding it
    // does not ask for a move from that value.
    Constraint c(Expression(variable) - variable.value(), Relation::Equal, s);
    if (!addConstraint(c)) return false;
    edits_.emplace(variable.key(), EditEntry{variable, c, variable.value()});
    return true;
}

bool Solver::removeEditVariable(const Variable& variable) {
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
    auto it = edits_.find(variable.key());
    if (it == edits_.end()) return fail(SolverError::UnknownEditVariable, "variable is not edited");
    // Copied first, because erasing the edit destroys the entry that holds it.
    Constraint c = it->second.constraint;
    edits_.erase(it);
    return removeConstraint(c);
}

bool Solver::hasEditVariable(const Variable& variable) const { return edits_.count(variable.key()) > 0; }

bool Solver::suggestValue(const Variable& variable, double value) {
    lastError_ = SolverError::None;
    lastErrorMessage_.clear();
    auto it = edits_.find(variable.key());
    if (it == edits_.end()) return fail(SolverError::UnknownEditVariable, "variable is not edited");
    EditEntry& edit = it->second;
    // An edit is a soft equality, so marker is its plus error and other is its minus error.
    const Tag tag = constraints_.at(edit.constraint.key()).tag;
    // Only the difference from the last suggestion is applied. Moving from 100 to 120 gives a
    // delta of 20, and a row v = 100 + plus - minus becomes v = 120 + plus - minus.
    double delta = value - edit.constant;
    edit.constant = value;

    // Moving the edit's target by delta is the same as shifting its plus error by delta.
    if (auto r = rows_.find(tag.marker); r != rows_.end()) {
        r->second.constant -= delta;
        if (r->second.constant < 0) infeasible_.push_back(tag.marker);
    } else if (auto r2 = rows_.find(tag.other); r2 != rows_.end()) {
        r2->second.constant += delta;
        if (r2->second.constant < 0) infeasible_.push_back(tag.other);
    } else {
        // Both errors are non-basic, so the target is spread over the rows that mention plus.
        // External rows may go negative and are not queued.
        for (auto& [b, row] : rows_) {
            double c = row.coefficientFor(tag.marker);
            if (c == 0) continue;
            row.constant += c * delta;
            if (kindOf(b) != Kind::External && row.constant < 0) infeasible_.push_back(b);
        }
    }
    // The shift changed constants but no objective coefficients, so the tableau is still optimal
    // and needs just its feasibility restored.
    if (!dualOptimize()) return fail(SolverError::Internal, "dual optimisation failed");
    return true;
}

void Solver::updateVariables() {
    for (auto& [key, entry] : variables_) {
        auto it = rows_.find(entry.symbol);
        // A variable without a row is non-basic, hence zero. This also covers variables whose
        // constraints were removed: they stay registered until reset() and are written here too.
        double v = it == rows_.end() ? 0.0 : it->second.constant;
        // Flushes rounding noise and negative zero to a plain 0.
        entry.variable.setValue(nearZero(v) ? 0.0 : v);
    }
}

}  // namespace ui::layout
