#include "container/container_opening.h"

#include <gtest/gtest.h>

#include "container/container_stream.h"
#include "platform/os/memory_stream.h"
#include "tests/cipher/cipher_test_support.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

using testing::Bytes;

struct Opening {
  OpenedContainerKey opened;
  ContainerVerdict verdict;  // after the whole payload
  std::vector<uint8_t> plain;
};

// As the programs open a container: the plain header, the check bytes, then the payload.
Opening Open(const std::vector<uint8_t>& container, std::string_view password,
             bool rereadable = true) {
  const std::optional<CipherKey> key =
      CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes(password));
  if (!key) ADD_FAILURE() << "refused password";
  MemorySource source(container);
  std::array<uint8_t, layout::kPlainHeaderLength> header_bytes;
  (void)source.Read(header_bytes);
  const PlainHeader header = *ParsePlainHeader(header_bytes);
  std::vector<uint8_t> check_bytes(header.CheckBytesLength());
  (void)source.Read(check_bytes);
  ContainerRereader reread;
  if (rereadable) reread = [&container] { return std::make_unique<MemorySource>(container); };

  Opening result{OpenWithPassword(*key, header, check_bytes, reread), {}, {}};
  MemorySink sink;
  (void)DecipherPayload(result.opened.reader, source, sink);
  result.verdict = result.opened.reader.verdict();
  result.plain = sink.bytes();
  return result;
}

class PasswordOpeningTest : public ::testing::TestWithParam<X87Implementation> {
 protected:
  testing::ScopedX87 x87_{GetParam()};
  const std::vector<uint8_t> plain_ = testing::AllByteValues(1000);
  const std::vector<uint8_t> intel_ = testing::IntelTangentContainer(plain_);
};

TEST_P(PasswordOpeningTest, OpensWhatAProcessorWithOtherLastBitsWrote) {
  // Else the tangent moved would not matter and the test would prove nothing.
  ASSERT_NE(intel_, testing::ModelContainer<X87ModelArithmetic>(testing::kIntelTangentPassword,
                                                                false, "INTEL.TXT", plain_));
  for (const bool rereadable : {true, false}) {
    const Opening opening = Open(intel_, testing::kIntelTangentPassword, rereadable);
    EXPECT_TRUE(opening.verdict.password_ok && opening.verdict.sum_ok);
    EXPECT_EQ(opening.plain, plain_);
    if (GetParam() == X87Implementation::kModel) {
      EXPECT_TRUE(opening.opened.other_last_bits);
    }
    if (opening.opened.other_last_bits) {
      EXPECT_EQ(opening.opened.sum_unconfirmed, !rereadable);
    }
  }
}

TEST_P(PasswordOpeningTest, AChangedContainerIsNotRepairedByOtherLastBits) {
  for (const size_t changed : {size_t{19}, size_t{500}, intel_.size() - 1}) {
    std::vector<uint8_t> container = intel_;
    container[changed] ^= 0x01;
    const Opening opening = Open(container, testing::kIntelTangentPassword);
    EXPECT_FALSE(opening.verdict.password_ok && opening.verdict.sum_ok) << changed;
  }
}

TEST_P(PasswordOpeningTest, AWrongPasswordIsStillRefused) {
  std::string wrong = testing::kIntelTangentPassword;
  wrong.back() = 'z';
  EXPECT_FALSE(Open(intel_, wrong).verdict.password_ok);
  EXPECT_FALSE(Open(intel_, "Kelvo").verdict.password_ok);
}

TEST_P(PasswordOpeningTest, TheArithmeticAtHandOpensItsOwnContainers) {
  const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("Geheim 1"));
  ASSERT_TRUE(key);
  const Opening opening = Open(testing::WriteWithKey(*key, false, "A.TXT", plain_), "Geheim 1");
  EXPECT_TRUE(opening.verdict.password_ok && opening.verdict.sum_ok);
  EXPECT_FALSE(opening.opened.other_last_bits);
}

INSTANTIATE_TEST_SUITE_P(X87, PasswordOpeningTest,
                         ::testing::ValuesIn(testing::X87ImplementationsHere()),
                         [](const auto& info) {
                           return info.param == X87Implementation::kNative ? "Native" : "Model";
                         });

}  // namespace
}  // namespace kelvo
