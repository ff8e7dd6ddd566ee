/*
 * Reads and splits the plain header in two steps, so that a short file can still be examined
 * before ParsePlainHeader refuses it.
 */
#include "container/plain_header.h"

#include <algorithm>
#include <string>

namespace kelvo {

bool HeaderBytes::SignatureOk() const {
  // The length test comes first because bytes past the file's end are zeros, not content.
  return length >= layout::kSignatureOffset + layout::kSignature.size() &&
         std::equal(layout::kSignature.begin(), layout::kSignature.end(),
                    bytes.begin() + layout::kSignatureOffset);
}

Outcome<HeaderBytes> ReadHeaderBytes(ByteSource& source) {
  HeaderBytes header;
  const Outcome<size_t> read = source.Read(header.bytes);
  // Only a read error fails here; a short file succeeds with a smaller length.
  if (!read) return read.failure();
  header.length = *read;
  return header;
}

Outcome<PlainHeader> ParsePlainHeader(std::span<const uint8_t> bytes) {
  // Extra bytes are ignored, and neither signature nor flag is judged here.
  if (bytes.size() < layout::kPlainHeaderLength) {
    return Failure{"it ends inside its header, after " + std::to_string(bytes.size()) +
                   (bytes.size() == 1 ? " byte" : " bytes")};
  }
  PlainHeader header;
  header.environment_code = bytes[layout::kEnvironmentCodeOffset];
  std::copy_n(bytes.begin() + layout::kSignatureOffset, header.signature.size(),
              header.signature.begin());
  header.hisec_flag = bytes[layout::kHiSecFlagOffset];
  std::copy_n(bytes.begin() + layout::kStoredNameOffset, header.stored_name.size(),
              header.stored_name.begin());
  return header;
}

}  // namespace kelvo
