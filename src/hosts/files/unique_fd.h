// A file descriptor that closes itself: whichever way a function leaves, what it opened is closed
// once, and a descriptor handed on is moved, never copied.
#pragma once

namespace docshow::hosts {

class UniqueFd {
 public:
  UniqueFd() = default;
  // Takes over `fd` (-1: none), as the result of open(2) is given.
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Hands the descriptor over to the caller, who closes it; none is left here.
  int Release();
  // Closes the descriptor (if any) and holds `fd` instead. errno is left as it was, so that the
  // error of a failed call can still be read after the descriptors it opened are closed.
  void Reset(int fd = -1);
  // Closes the descriptor now, for a caller who must know whether that worked (a write can fail
  // only at the close on some file systems): 0, or the errno of the failure. Nothing is held
  // afterwards either way.
  int Close();

 private:
  int fd_ = -1;
};

}  // namespace docshow::hosts
