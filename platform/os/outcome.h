#pragma once
// A value, or the reason there is none. For user and disk faults; broken invariants throw.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace kelvo {

struct Failure {
  std::string message;   // one line, lower case, no final period: "cannot open x: no such file"
  int error_number = 0;  // errno when the operating system gave one
};

// `E` says why there is no value; most operations give a Failure.
template <class T, class E = Failure>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(E failure) : state_(std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  const E& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// For operations with no value: ok, or the failure.
class Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Failure& failure() const { return failure_; }

 private:
  Failure failure_;
  bool ok_ = true;
};

}  // namespace kelvo
