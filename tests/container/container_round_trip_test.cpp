/*
 * Checks containers held wholly in memory, by writing them and reading them back. Several tests
 * take their bytes from WriteWithKey and hand them to ReadBack, which consumes one MemorySource in
 * file order: plain header, check bytes, then payload with its trailer. The parameterised suite
 * runs under software and x87 arithmetic, and one of its tests compares the writer's bytes with a
 * step-by-step model. The other tests alter bytes or the length and check which parts of the
 * verdict follow.
 */
#include <gtest/gtest.h>

#include "container/container_stream.h"
#include "platform/os/memory_stream.h"
#include "tests/container/container_test_support.h"

namespace kelvo {
namespace {

using testing::AllByteValues;
using testing::Bytes;
using testing::ModelContainer;
using testing::WriteWithKey;

// The payload result is filled only when the check bytes were accepted; after a wrong password
// plain stays empty.
struct Decoded {
  ContainerVerdict verdict;
  PayloadResult payload;
  std::vector<uint8_t> plain;
};

Decoded ReadBack(const CipherKey& key, const std::vector<uint8_t>& file) {
  MemorySource source(file);
  std::array<uint8_t, layout::kPlainHeaderLength> plain_header{};
  // EXPECT, because gtest's ASSERT macros need a function that returns void; a short read marks
  // the test failed but does not stop it here.
  EXPECT_EQ(*source.Read(plain_header), plain_header.size());
  ContainerReader reader(key, *ParsePlainHeader(plain_header));
  // A HiSec container has no check bytes, so this is then empty and CheckPassword has to accept it
  // for the payload to be read.
  std::vector<uint8_t> checks(reader.CheckBytesLength());
  EXPECT_EQ(*source.Read(checks), checks.size());
  Decoded decoded;
  if (reader.CheckPassword(checks)) {
    MemorySink sink;
    decoded.payload = *DecipherPayload(reader, source, sink);
    decoded.plain = sink.bytes();
  }
  // Taken last, because the sum can only be judged once the payload has gone through the reader.
  decoded.verdict = reader.verdict();
  return decoded;
}

struct EnvironmentCase {
  ArithmeticEnvironment environment;
  const char* name;
};

class ContainerRoundTrip : public ::testing::TestWithParam<EnvironmentCase> {
 protected:
  CipherKey Key(const char* password = "Kelvo") const {
    return *CipherKey::Schedule(GetParam().environment, Bytes(password));
  }
  // The arithmetic is a template argument but the environment a run-time value, so both models are
  // compiled and the test parameter picks one.
  std::vector<uint8_t> Model(const char* password, bool hisec, std::string_view name,
                             const std::vector<uint8_t>& plain) const {
    return GetParam().environment == ArithmeticEnvironment::kSoftware
               ? ModelContainer<SoftwareArithmetic>(password, hisec, name, plain)
               : ModelContainer<X87Arithmetic>(password, hisec, name, plain);
  }
};

TEST_P(ContainerRoundTrip, BlockLengthsInBothModes) {
  const CipherKey key = Key();
  // Empty, a single byte, 65535 and one more, and an exact multiple of 65535.
  for (const size_t length :
       {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{2 * 65535}}) {
    for (const bool hisec : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "length " << length << (hisec ? " HiSec" : " normal"));
      const std::vector<uint8_t> plain = AllByteValues(length);
      const std::vector<uint8_t> file = WriteWithKey(key, hisec, "DATA.BIN", plain);
      // Both modes start with 1 environment code, 3 signature bytes, 1 flag and 12 name bytes, 17
      // in all. Normal mode adds 2 check bytes and a 4-byte sum, so one plain byte gives 24 bytes,
      // or 18 in HiSec.
      EXPECT_EQ(file.size(), length + (hisec ? 17 : 23));
      EXPECT_EQ(file[0], key.environment_code());
      EXPECT_EQ(file[4], hisec ? 1 : 0);
      const Decoded decoded = ReadBack(key, file);
      EXPECT_TRUE(decoded.verdict.password_ok);
      // HiSec stores no sum, and the verdict must still come out true.
      EXPECT_TRUE(decoded.verdict.sum_ok);
      EXPECT_FALSE(decoded.payload.truncated);
      EXPECT_EQ(decoded.plain, plain);
    }
  }
}

// The streaming writer replays recorded offsets; the model steps the engine for every byte.
TEST_P(ContainerRoundTrip, MatchesTheEngineStepByStep) {
  for (const char* password : {"Kelvo", "a", "M\x81ller"}) {
    const CipherKey key = Key(password);
    for (const bool hisec : {false, true}) {
      // Long enough to run past 65536 bytes.
      const std::vector<uint8_t> plain = AllByteValues(70'000);
      EXPECT_EQ(WriteWithKey(key, hisec, "README", plain), Model(password, hisec, "README", plain))
          << password << (hisec ? " HiSec" : "");
    }
  }
}

TEST_P(ContainerRoundTrip, CheckBytesDependOnThePasswordOnly) {
  const CipherKey key = Key();
  const std::vector<uint8_t> a = WriteWithKey(key, false, "A.B", AllByteValues(10));
  const std::vector<uint8_t> b = WriteWithKey(key, false, "OTHER.TXT", {1, 2, 3});
  // Offsets 17 and 18 hold the two check bytes, right after the 17-byte plain header.
  EXPECT_EQ(std::vector(a.begin() + 17, a.begin() + 19),
            std::vector(b.begin() + 17, b.begin() + 19));
  // A key scheduled afresh gives the same container: nothing random goes into it.
  EXPECT_EQ(a, WriteWithKey(Key(), false, "A.B", AllByteValues(10)));
}

TEST_P(ContainerRoundTrip, WrongPasswordIsSeenByTheCheckBytes) {
  const std::vector<uint8_t> file = WriteWithKey(Key("right"), false, "A.B", AllByteValues(100));
  const Decoded decoded = ReadBack(Key("wrong"), file);
  EXPECT_FALSE(decoded.verdict.password_ok);
  EXPECT_TRUE(decoded.plain.empty());
}

// The lambda supplies the suffix of each test name, so a failure reads .../soft or .../x87; gtest
// wants these unique.
INSTANTIATE_TEST_SUITE_P(Environments, ContainerRoundTrip,
                         ::testing::Values(EnvironmentCase{ArithmeticEnvironment::kSoftware,
                                                           "soft"},
                                           EnvironmentCase{ArithmeticEnvironment::kX87, "x87"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One table of faults: each mutation of a good container and what the reader must say.
TEST(ContainerCorruption, EachFaultIsNamed) {
  const CipherKey key = *CipherKey::Schedule(ArithmeticEnvironment::kSoftware, Bytes("Kelvo"));
  const std::vector<uint8_t> good = WriteWithKey(key, false, "A.B", AllByteValues(1000));
  struct Case {
    const char* fault;
    size_t offset;  // byte to flip; SIZE_MAX for none
    size_t cut;     // bytes to drop at the end
    bool environment_matches, signature_ok, password_ok, sum_ok, truncated;
  };
  // The good container has 1023 bytes: payload at 19 to 1018, sum at 1019 to 1022. One byte short,
  // the last four bytes still pass for a trailer, so the sum differs but nothing counts as
  // truncated. Cutting 1002 leaves 21 bytes, two where the trailer needs four. A bad check byte
  // leaves sum_ok true, since ReadBack then skips the payload.
  const Case cases[] = {
      {"untouched", SIZE_MAX, 0, true, true, true, true, false},
      {"environment code", 0, 0, false, true, true, true, false},
      {"signature", 2, 0, true, false, true, true, false},
      {"stored name", 6, 0, true, true, true, true, false},
      {"first check byte", 17, 0, true, true, false, true, false},
      {"second check byte", 18, 0, true, true, false, true, false},
      {"payload byte", 500, 0, true, true, true, false, false},
      {"last payload byte", good.size() - 5, 0, true, true, true, false, false},
      {"trailer byte", good.size() - 1, 0, true, true, true, false, false},
      {"one byte short", SIZE_MAX, 1, true, true, true, false, false},
      {"no payload, short trailer", SIZE_MAX, 1000 + 2, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    // Flipped before the cut, so offsets count in the full container; SIZE_MAX must not reach the
    // index.
    if (c.offset != SIZE_MAX) file[c.offset] ^= 0x01;
    file.resize(file.size() - c.cut);
    const Decoded decoded = ReadBack(key, file);
    EXPECT_EQ(decoded.verdict.environment_matches, c.environment_matches) << c.fault;
    EXPECT_EQ(decoded.verdict.signature_ok, c.signature_ok) << c.fault;
    EXPECT_EQ(decoded.verdict.password_ok, c.password_ok) << c.fault;
    EXPECT_EQ(decoded.verdict.sum_ok, c.sum_ok) << c.fault;
    EXPECT_EQ(decoded.payload.truncated, c.truncated) << c.fault;
  }
}

TEST(ContainerHeader, HiSecOnlyForFlagOne) {
  // An int, since a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int flag = 0; flag < 256; ++flag) {
    std::array<uint8_t, layout::kPlainHeaderLength> bytes{};
    bytes[layout::kHiSecFlagOffset] = static_cast<uint8_t>(flag);
    EXPECT_EQ(ParsePlainHeader(bytes)->HiSec(), flag == 1) << flag;
  }
}

TEST(ContainerHeader, FlagTwoReadsAsNormal) {
  const CipherKey key = *CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("Kelvo"));
  std::vector<uint8_t> file = WriteWithKey(key, false, "A.B", AllByteValues(300));
  // Only the flag changes: check bytes and sum are still in the file, and the reader must use
  // both.
  file[layout::kHiSecFlagOffset] = 2;
  const Decoded decoded = ReadBack(key, file);
  EXPECT_TRUE(decoded.verdict.password_ok);
  EXPECT_TRUE(decoded.verdict.sum_ok);
  EXPECT_EQ(decoded.plain, AllByteValues(300));
}

}  // namespace
}  // namespace kelvo
