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
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret();

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t* data() const { return bytes_.get(); }

 private:
  void Clear();

  std::unique_ptr<uint8_t[]> bytes_;  // exactly size_ bytes, never reallocated
  size_t size_ = 0;
};

// Clears a string's whole buffer (explicit_bzero, so it is not optimised away) and empties it.
void Scrub(std::string& text);

// No core file and no ptrace by other processes of the user while a password is in memory.
void DisableCoreDumps();

}  // namespace kelvo
