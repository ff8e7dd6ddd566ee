#pragma once
// Password bytes (code page 437) that leave no copy behind when they go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

class Secret {
 public:
  Secret() = default;
  // Takes the bytes and clears the source string, its spare capacity included.
  explicit Secret(std::string&& bytes);
  // Empty, with room for `capacity` bytes that an editor adds one at a time, in place.
  static Secret WithRoom(size_t capacity);
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret();

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t* data() const { return bytes_.get(); }

  // Adds `byte` at the end; false, adding nothing, when the room is full.
  bool Append(uint8_t byte);
  // Clears the last byte and drops it; nothing when empty.
  void DropLast();

 private:
  void Clear();

  std::unique_ptr<uint8_t[]> bytes_;  // capacity_ bytes, never reallocated; zero past size_
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Clears a string's whole buffer (explicit_bzero, so it is not optimised away) and empties it.
void Scrub(std::string& text);

// No core file and no ptrace by other processes of the user while a password is in memory.
void DisableCoreDumps();

}  // namespace kelvo
