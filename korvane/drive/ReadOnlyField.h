#pragma once
// A field of a record that everyone may read and only the record's own steps may write. It reads
// as the value it holds (a const reference, or Get()), so a reader writes `session.ModelNumber`
// as for a plain field; but it has no assignment and hands out no writable reference, so an `=`,
// a `+=`, a swap, a `getline` into it, a fill over it, a writable alias of it and a replace of
// the whole record are refused by the compiler. The record (`Owner`) writes it through Set and
// Edit, in its named steps.

#include <cstddef>
#include <utility>

namespace korvane {

template <class T, class Owner>
class ReadOnlyField {
  public:
    // The default the record starts with (written in the record as `ReadOnlyField<..> X{value}`).
    constexpr ReadOnlyField(T value) : value_(std::move(value)) {}
    ReadOnlyField(const ReadOnlyField&) = default;
    ReadOnlyField& operator=(const ReadOnlyField&) = delete;

    operator const T&() const noexcept { return value_; }
    const T& Get() const noexcept { return value_; }
    // An element of an array field.
    decltype(auto) operator[](std::size_t index) const requires requires(const T& held) {
        held[index];
    }
    { return value_[index]; }

    // A test puts a record into a state no sequence of its steps reaches as briefly; no
    // program code calls this (the source scan of the Korvane tests checks it).
    friend T& WritableForTests(ReadOnlyField& field) { return field.value_; }

  private:
    friend Owner;
    void Set(T value) { value_ = std::move(value); }
    T& Edit() noexcept { return value_; }

    T value_;
};

}  // namespace korvane
