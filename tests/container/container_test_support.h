/*
 * Offers two separate routes to the same container bytes. ModelContainer schedules a key and lets
 * ContainerOfState step the cipher state by hand, while WriteWithKey drives ContainerWriter
 * through header, payload and trailer. Check bytes, payload and sum all draw on one running state,
 * so the order of the engine calls is part of the format.
 */
#pragma once
// A container written the slow way, one engine call at a time as the format describes it: the
// model the streaming writer and reader are checked against.

#include <string_view>
#include <vector>

#include "cipher/cipher_key.h"
#include "cipher/environment_code.h"
#include "cipher/key_schedule.h"
#include "cipher/software_arithmetic.h"
#include "cipher/x87_arithmetic.h"
#include "container/container_reader.h"
#include "container/container_writer.h"
#include "tests/cipher/cipher_test_support.h"

namespace kelvo::testing {

// From a state the key schedule made Ready.
template <class Arithmetic>
std::vector<uint8_t> ContainerOfState(CipherState<Arithmetic>& state, bool hisec,
                                      std::string_view stored_name,
                                      const std::vector<uint8_t>& plain) {
  using A = Arithmetic;
  RestartGenerators(state);
  std::vector<uint8_t> file = {EnvironmentCode(A::kCoprocessorKind), 'K', 'l', 'v',
                               static_cast<uint8_t>(hisec ? 1 : 0)};
  std::string name(stored_name);
  // Pads with spaces to 12 and cuts anything longer.
  name.resize(12, ' ');
  file.insert(file.end(), name.begin(), name.end());
  // All 29 rounds run in both modes; normal mode also enciphers the shuffle value after rounds 10
  // and 20, which gives the two check bytes. Neither the name nor the plain bytes enter here.
  for (int i = 1; i <= 29; ++i) {
    StepShuffle(state);
    StepOffset(state);
    if (!hisec && (i == 10 || i == 20)) file.push_back(EncipherByte(state, state.ShuffleValue));
  }
  uint32_t sum = 0;
  for (const uint8_t byte : plain) {
    file.push_back(EncipherByte(state, A::FromInt(byte)));
    // Sums the plain bytes, not the cipher bytes, and wraps at 32 bits.
    sum += byte;
  }
  // The sum goes out lowest byte first, enciphered on from the payload's state: plain bytes 1, 2,
  // 3 give 6, 0, 0, 0 before enciphering.
  if (!hisec) {
    for (int i = 0; i < 4; ++i)
      file.push_back(EncipherByte(state, A::FromInt((sum >> (8 * i)) & 0xFF)));
  }
  return file;
}

template <class Arithmetic>
std::vector<uint8_t> ModelContainer(std::string_view password, bool hisec,
                                    std::string_view stored_name,
                                    const std::vector<uint8_t>& plain) {
  CipherState<Arithmetic> state;
  // An empty result cannot equal a real container, which has at least 17 bytes, so a comparison
  // fails.
  if (!KeySchedule(state, Bytes(password))) return {};
  return ContainerOfState(state, hisec, stored_name, plain);
}

inline std::vector<uint8_t> WriteWithKey(const CipherKey& key, bool hisec,
                                         std::string_view stored_name,
                                         const std::vector<uint8_t>& plain) {
  ContainerWriter writer(key, hisec, MakeStoredName(stored_name));
  std::vector<uint8_t> file = writer.Header();
  std::vector<uint8_t> cipher(plain.size());
  writer.Encipher(plain, cipher);
  file.insert(file.end(), cipher.begin(), cipher.end());
  // Asked for last, as it carries the sum of what Encipher was given; empty in HiSec.
  const std::vector<uint8_t> trailer = writer.Trailer();
  file.insert(file.end(), trailer.begin(), trailer.end());
  return file;
}

inline std::vector<uint8_t> AllByteValues(size_t length) {
  std::vector<uint8_t> bytes(length);
  // As 7 is odd, each full block of 256 holds every value once, and i / 256 shifts the next block:
  // index 0 gives 0, index 256 gives 1. Data misplaced by one block therefore shows.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}

}  // namespace kelvo::testing
