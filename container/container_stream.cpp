#include "container/container_stream.h"

#include <algorithm>
#include <vector>

namespace kelvo {

Outcome<uint64_t> WriteContainer(ContainerWriter& writer, ByteSource& plain, ByteSink& out) {
  if (Status written = out.Write(writer.Header()); !written) return written.failure();
  std::vector<uint8_t> plain_block(kStreamBlockSize);
  std::vector<uint8_t> cipher_block(kStreamBlockSize);
  uint64_t length = 0;
  for (;;) {
    const Outcome<size_t> read = plain.Read(plain_block);
    if (!read) return read.failure();
    if (*read == 0) break;
    const std::span<const uint8_t> plain_bytes(plain_block.data(), *read);
    const std::span<uint8_t> cipher_bytes(cipher_block.data(), *read);
    writer.Encipher(plain_bytes, cipher_bytes);
    if (Status written = out.Write(cipher_bytes); !written) return written.failure();
    length += *read;
  }
  if (Status written = out.Write(writer.Trailer()); !written) return written.failure();
  return length;
}

Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, ByteSource& rest, ByteSink& out) {
  // The last TrailerLength() bytes of the stream are the trailer: each block keeps them back
  // until the next shows whether more follows.
  const size_t trailer_length = reader.TrailerLength();
  std::vector<uint8_t> cipher_block(trailer_length + kStreamBlockSize);
  std::vector<uint8_t> plain_block(kStreamBlockSize);
  size_t held = 0;
  PayloadResult result;
  for (;;) {
    const Outcome<size_t> read = rest.Read(std::span(cipher_block).subspan(held, kStreamBlockSize));
    if (!read) return read.failure();
    if (*read == 0) break;
    const size_t available = held + *read;
    const size_t payload = available > trailer_length ? available - trailer_length : 0;
    reader.Decipher(std::span(cipher_block.data(), payload),
                    std::span(plain_block.data(), payload));
    if (Status written = out.Write(std::span(plain_block.data(), payload)); !written) {
      return written.failure();
    }
    result.length += payload;
    std::copy(cipher_block.begin() + payload, cipher_block.begin() + available,
              cipher_block.begin());
    held = available - payload;
  }
  if (held < trailer_length) {
    result.truncated = true;
    return result;
  }
  reader.CheckSum(std::span(cipher_block.data(), trailer_length));
  return result;
}

}  // namespace kelvo
