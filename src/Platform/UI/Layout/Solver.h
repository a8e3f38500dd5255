#pragma once
// An incremental linear-constraint solver (dual simplex over a restricted tableau) for
// the constraint layout: equalities and inequalities with strengths, removal, and edit
// variables whose suggested values re-solve cheaply. Failures come back as false with
// lastError(); nothing here throws.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui::layout {

// A named unknown. Copies share the same value; identity is the shared data.
class Variable {
public:
    Variable() : data_(std::make_shared<Data>()) {}
    explicit Variable(std::string name) : data_(std::make_shared<Data>()) { data_->name = std::move(name); }

    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }
    // The solver writes values in updateVariables(); a caller may seed one before an edit.
    void setValue(double value) const { data_->value = value; }
    bool isSame(const Variable& other) const { return data_ == other.data_; }
    const void* key() const { return data_.get(); }

private:
    struct Data {
        std::string name;
        double value = 0;
    };
    std::shared_ptr<Data> data_;
};

struct Term {
    Variable variable;
    double coefficient = 1;
};

// constant + sum(coefficient * variable).
class Expression {
public:
    Expression(double constant = 0) : constant_(constant) {}
    Expression(const Variable& v, double coefficient = 1) : terms_{Term{v, coefficient}} {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }
    double value() const;

    Expression& operator+=(const Expression& other);
    Expression& operator-=(const Expression& other);
    Expression& operator*=(double factor);

private:
    std::vector<Term> terms_;
    double constant_ = 0;
};

Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator-(Expression a);
Expression operator*(Expression a, double factor);
Expression operator*(double factor, Expression a);
Expression operator/(Expression a, double divisor);

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

// Weights of the non-required levels. A numeric priority 1..999 maps onto the same scale
// (10x per 125 levels: 750 ~ strong, 375 ~ medium); 1000 and above is required.
namespace strength {
constexpr double required = 1e8;
constexpr double strong = 1e6;
constexpr double medium = 1e3;
constexpr double weak = 1;
double fromPriority(double priority);
inline bool isRequired(double s) { return s >= required; }
}  // namespace strength

// `expression relation 0` at a strength. Copies are the same constraint.
class Constraint {
public:
    Constraint() = default;
    Constraint(const Expression& expression, Relation relation, double strength = strength::required);

    bool isNull() const { return !data_; }
    const Expression& expression() const;
    Relation relation() const;
    double strength() const;
    // A new constraint of the same expression and relation at another strength.
    Constraint withStrength(double strength) const;
    bool isSame(const Constraint& other) const { return data_ == other.data_; }
    const void* key() const { return data_.get(); }

private:
    struct Data {
        Expression expression;
        Relation relation = Relation::Equal;
        double strength = strength::required;
    };
    std::shared_ptr<const Data> data_;
};

// Required constraints from comparisons: (x + 10 == y), (w >= 44).
Constraint operator==(const Expression& a, const Expression& b);
Constraint operator<=(const Expression& a, const Expression& b);
Constraint operator>=(const Expression& a, const Expression& b);

enum class SolverError {
    None,
    NullConstraint,
    DuplicateConstraint,
    UnknownConstraint,
    UnsatisfiableConstraint,
    DuplicateEditVariable,
    UnknownEditVariable,
    BadRequiredStrength,
    Internal,
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // False (and lastError) for a null or duplicate constraint, or a required one that
    // cannot hold together with the required ones already in; the solver is then unchanged.
    bool addConstraint(const Constraint& constraint);
    bool removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    std::size_t constraintCount() const { return constraints_.size(); }

    // An edit variable is held at its suggested value with the given (non-required) strength.
    bool addEditVariable(const Variable& variable, double strength);
    bool removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    bool suggestValue(const Variable& variable, double value);

    // Writes the current solution into every variable the solver knows.
    void updateVariables();
    // Forgets every constraint, edit and variable.
    void reset();

    SolverError lastError() const { return lastError_; }
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }

private:
    using Symbol = std::uint32_t;
    enum class Kind : std::uint8_t { Invalid, External, Slack, Error, Dummy };
    // basic = constant + sum(coefficient * symbol); cells kept sorted by symbol.
    struct Row {
        double constant = 0;
        std::vector<std::pair<Symbol, double>> cells;

        double coefficientFor(Symbol s) const;
        void add(Symbol s, double coefficient);
        void add(const Row& other, double factor);
        void remove(Symbol s);
        void negate();
        // Row read as `0 = row`: solve it for s (which must be present).
        void solveFor(Symbol s);
        // Row read as `lhs = row`: solve it for rhs instead.
        void solveFor(Symbol lhs, Symbol rhs);
        // Replaces s by the given row's expression.
        bool substitute(Symbol s, const Row& row);
    };
    struct Tag {
        Symbol marker = 0;
        Symbol other = 0;
    };
    struct ConstraintEntry {
        Constraint constraint;
        Tag tag;
    };
    struct VariableEntry {
        Variable variable;
        Symbol symbol = 0;
    };
    struct EditEntry {
        Variable variable;
        Constraint constraint;
        double constant = 0;
    };

    Symbol newSymbol(Kind kind);
    Kind kindOf(Symbol s) const { return kinds_[s]; }
    bool isRestricted(Symbol s) const { return kinds_[s] == Kind::Slack || kinds_[s] == Kind::Error; }
    Symbol symbolFor(const Variable& v);
    Row createRow(const Constraint& c, Tag& tag);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    bool allDummies(const Row& row) const;
    bool addWithArtificialVariable(const Row& row);
    void substitute(Symbol symbol, const Row& row);
    bool optimize(Row& objective);
    bool dualOptimize();
    Symbol leavingRowForMarker(Symbol marker) const;
    void removeErrorEffects(Symbol error, double strength);
    bool fail(SolverError error, std::string message);

    std::vector<Kind> kinds_;
    std::unordered_map<Symbol, Row> rows_;
    Row objective_;
    Row* artificial_ = nullptr;
    std::vector<Symbol> infeasible_;
    std::unordered_map<const void*, ConstraintEntry> constraints_;
    std::unordered_map<const void*, VariableEntry> variables_;
    std::unordered_map<const void*, EditEntry> edits_;
    SolverError lastError_ = SolverError::None;
    std::string lastErrorMessage_;
};

}  // namespace ui::layout
