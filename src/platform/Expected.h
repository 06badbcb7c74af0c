#pragma once

#include <QString>
#include <utility>
#include <variant>

// Why data could not be read, in words for the log and the tooltip.
struct Failure {
    QString reason;
};

// What a reader makes of the data it was handed: the value, or the Failure
// that says why there is none. Bad data from outside is an ordinary answer,
// not an exception. Taking the value of a Failure is a fault of the caller
// (std::bad_variant_access).
template <class T> class Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // The reason; empty for a value.
    QString Error() const { return Ok() ? QString() : std::get<1>(state_).reason; }

private:
    std::variant<T, Failure> state_;
};
