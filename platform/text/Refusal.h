#pragma once
// A value refused with a reason: the one shape in which the code of the suite says that it does
// not take a typed value, a default, an entry or a file, or does not do what it was asked, and why.
//
// A function that takes such a value returns Refusable<T>: either what it made of the value (a
// register, the text an edit shows, a commit's outcome, a decoded picture) or a Refusal. The
// refusal's `reason` is what the user reads; `kind` tells a caller what it needs beyond that (a
// text whose further digits decide gets a message of its own). Refused, the value is not taken and
// nothing changed.
//
//   const txt::Refusable<std::string> shown = CommitEntry207x(entry, text);
//   if (!shown) ... shown.Why().reason, shown.Why().kind ...
//   else        ... *shown ...
//
// A function that makes nothing but may be refused (a check, a save, a read into its object)
// returns Refusable<void>: taken (`return {};`), or the Refusal.
//
//   if (const txt::Refusable<void> saved = Save(path); !saved)
//       ... saved.Why().reason ...
//
// Code that checks a value over several nested steps may throw the Refusal itself (Value() of a
// refused result throws it) and turn it back into the shape at one boundary, CatchRefusal: so a
// refusal never leaves a program's value code as an exception.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace txt {

enum class RefusalKind {
    // The value is not one the field can hold, or what was asked is not done; `reason` says why,
    // and the caller needs nothing beyond it.
    Plain,
    // A text of more significant digits than are taken exactly stands for every value between its
    // first 18 digits and one unit of the 18th further, and those values do not all give the same
    // result: the digits beyond decide.
    FurtherDigitsDecide,
    // A number beyond what the field holds at all (a word of more than 16 bits; a parameter-set
    // file's value no drive word or entry type takes), told apart from a text that is no number in
    // the field's notation.
    BeyondTheField,
    // A value of a switch that is neither off (0) nor on (1).
    NotOnOrOff,
    // A whole file refused for another cause than one of its values (a line that is no part of its
    // form, a header that does not fit, the file itself); `reason` says where and why as the user
    // reads it, empty where nothing more can be said.
    FileFault,
};

struct Refusal {
    // The message the user reads, or what the caller's own message names (a parameter's key);
    // empty where the program names no reason.
    std::string reason;
    RefusalKind kind = RefusalKind::Plain;

    bool operator==(const Refusal&) const = default;
};

// A refusal whose reason the program does not word here: the field takes the text back without a
// word, or the caller words its own message (a parameter's key, a text of its language). `kind`
// says what the caller needs to know beyond that.
inline Refusal Unworded(RefusalKind kind = RefusalKind::Plain) {
    return Refusal{{}, kind};
}

template <typename T>
class [[nodiscard]] Refusable {
  public:
    Refusable(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Refusable(Refusal refusal) : held_(std::in_place_index<1>, std::move(refusal)) {}

    // True when the value was taken.
    bool Taken() const { return held_.index() == 0; }
    explicit operator bool() const { return Taken(); }

    // The value taken; a refused result throws its Refusal (for CatchRefusal to return).
    const T& Value() const& { return Taken() ? std::get<0>(held_) : Throw(); }
    T& Value() & { return Taken() ? std::get<0>(held_) : Throw(); }
    T&& Value() && { return std::move(Value()); }
    const T& operator*() const& { return Value(); }
    T& operator*() & { return Value(); }
    const T* operator->() const { return &Value(); }
    T* operator->() { return &Value(); }

    // Why the value was refused; only for a refused result.
    const Refusal& Why() const { return std::get<1>(held_); }

  private:
    [[noreturn]] T& Throw() const { throw std::get<1>(held_); }

    std::variant<T, Refusal> held_;
};

// What makes nothing but may be refused: taken, or the Refusal.
template <>
class [[nodiscard]] Refusable<void> {
  public:
    // Taken.
    Refusable() = default;
    Refusable(Refusal refusal) : refusal_(std::move(refusal)) {}

    // True when it was taken.
    bool Taken() const { return !refusal_; }
    explicit operator bool() const { return Taken(); }

    // Why it was refused; only for a refused result (a taken one throws std::bad_optional_access).
    const Refusal& Why() const { return refusal_.value(); }

  private:
    std::optional<Refusal> refusal_;
};

// The result of `check`, or the Refusal it threw: the one place where a refusal thrown inside
// nested checks becomes the returned shape again.
template <typename Check>
auto CatchRefusal(Check&& check) -> Refusable<std::invoke_result_t<Check&>> {
    try {
        return check();
    } catch (const Refusal& refusal) {
        return refusal;
    }
}

}  // namespace txt
