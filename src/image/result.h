// Errors as values: what failed, in words a user can act on.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace docshow {

// What kind of failure an Error is, for a caller that acts on it as well as saying it.
enum class ErrorKind : uint8_t {
  kFailed,      // nothing to do but say the message
  kDoesNotFit,  // the parts of a document do not fit into an image (a caller names the image)
  kRunaway,     // the program was stopped: it ran on without reading a key
};

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::kFailed;

  bool DoesNotFit() const { return kind == ErrorKind::kDoesNotFit; }
  bool IsRunaway() const { return kind == ErrorKind::kRunaway; }
};

// Either a value or an Error. Readers and loaders return this rather than throwing; a caller
// that drops one would miss the failure.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// A Result without a value.
struct Ok {};
using Status = Result<Ok>;

}  // namespace docshow
