// A whole container, read as decipher and verify read it, with a fixed password in both
// environments. The payload is deciphered whatever the password check says, so a wrong
// password does not hide the rest of the reader.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cipher/cipher_key.h"
#include "container/container_reader.h"
#include "container/container_stream.h"
#include "platform/os/memory_stream.h"

namespace {

constexpr std::string_view kPassword = "fuzz";

kelvo::CipherKey Key(kelvo::ArithmeticEnvironment environment) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(kPassword.data());
  std::optional<kelvo::CipherKey> key =
      kelvo::CipherKey::Schedule(environment, std::span(bytes, kPassword.size()));
  if (!key) std::abort();
  return *key;
}

void Read(const kelvo::CipherKey& key, std::span<const uint8_t> container) {
  using namespace kelvo;
  const Outcome<PlainHeader> parsed =
      ParsePlainHeader(container.first(std::min(container.size(), layout::kPlainHeaderLength)));
  if (!parsed) return;
  const PlainHeader& header = *parsed;
  (void)StoredNameToCreate(header.stored_name);
  ContainerReader reader(key, header);
  const std::span<const uint8_t> rest = container.subspan(layout::kPlainHeaderLength);
  if (rest.size() < reader.CheckBytesLength()) return;
  reader.CheckPassword(rest.first(reader.CheckBytesLength()));

  MemorySource source(rest.subspan(reader.CheckBytesLength()));
  MemorySink sink;
  const Outcome<PayloadResult> payload = DecipherPayload(reader, source, sink);
  if (!payload) std::abort();  // memory cannot fail to read or write
  // Every byte is payload but the header and a whole trailer: a short one is truncation.
  const size_t overhead = layout::OverheadLength(reader.hisec());
  const bool truncated = container.size() < overhead;
  if (payload->truncated != truncated || sink.bytes().size() != payload->length) std::abort();
  if (!truncated && payload->length != container.size() - overhead) std::abort();
  if (reader.hisec() && !(reader.verdict().password_ok && reader.verdict().sum_ok)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kelvo::CipherKey software = Key(kelvo::ArithmeticEnvironment::kSoftware);
  static const kelvo::CipherKey x87 = Key(kelvo::ArithmeticEnvironment::kX87);
  const std::span<const uint8_t> container(data, size);
  Read(software, container);
  Read(x87, container);
  return 0;
}
