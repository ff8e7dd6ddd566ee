/*
 * Opens containers held in memory and checks the key settled on, the verdict on the payload and
 * the fault reported when opening fails. Open takes the whole path: it schedules a key from the
 * password, lets GivenKey hand it over once the header is read, and runs the payload through the
 * reader that OpenContainer returns; the verdict is asked for only after that. The parametrised
 * tests do this under each x87 implementation on hand, mostly with containers whose writer had
 * other last bits. The remaining tests cover short or unreadable files and the questions of
 * WarnedKeyChoice.
 */
#include "container/container_opening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

// Takes the key it was given, and notes what it saw.
class GivenKey final : public KeyChoice {
 public:
  // The key is only borrowed and must outlive the choice; a null one declines the container.
  explicit GivenKey(const CipherKey* key) : key_(key) {}
  const CipherKey* ChooseKey(const HeaderBytes& header) override {
    seen_length = header.length;
    return key_;
  }
  size_t seen_length = 0;

 private:
  const CipherKey* key_;
};

// As the programs open a container, then the payload.
Opening Open(const std::vector<uint8_t>& container, std::string_view password,
             bool rereadable = true) {
  const std::optional<CipherKey> key =
      CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes(password));
  if (!key) ADD_FAILURE() << "refused password";
  MemorySource source(container);
  ContainerRereader reread;
  // Each call gives a fresh source at the first byte. Left empty, the function stands for input
  // that can be read only once, such as a pipe.
  if (rereadable) reread = [&container] { return std::make_unique<MemorySource>(container); };
  GivenKey choice(&*key);
  Outcome<OpenedContainer, OpeningFailure> opened = OpenContainer(source, choice, reread);
  if (!opened) ADD_FAILURE() << "not opened";

  // The key is moved before the payload is read, because the reader inside it does the deciphering
  // and gathers the verdict.
  Opening result{std::move(opened->key), {}, {}};
  MemorySink sink;
  (void)DecipherPayload(result.opened.reader, source, sink);
  result.verdict = result.opened.reader.verdict();
  result.plain = sink.bytes();
  return result;
}

class PasswordOpeningTest : public ::testing::TestWithParam<X87Implementation> {
 protected:
  // Declared ahead of the containers, since members are initialised in order: the implementation
  // is chosen before they are built and stays so through the test body.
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
    // Only the model is sure to need the search. The native unit may belong to a processor that
    // gives these very bits, and then its own key fits at once.
    if (GetParam() == X87Implementation::kModel) {
      EXPECT_TRUE(opening.opened.other_last_bits);
    }
    if (opening.opened.other_last_bits) {
      // Without a second reading the sum could not be checked while opening, and the flag says so;
      // the verdict after the payload, checked above, holds either way.
      EXPECT_EQ(opening.opened.sum_unconfirmed, !rereadable);
    }
  }
}

TEST_P(PasswordOpeningTest, OpensEveryHardCaseByteForByte) {
  for (const testing::HardLastBitsCase& c : testing::HardLastBitsCases()) {
    const Opening opening = Open(testing::HardCaseContainer(c, plain_), c.password);
    EXPECT_TRUE(opening.verdict.password_ok && opening.verdict.sum_ok) << c.what;
    EXPECT_EQ(opening.plain, plain_) << c.what;
  }
}

TEST_P(PasswordOpeningTest, AChangedContainerIsNotRepairedByOtherLastBits) {
  for (const testing::HardLastBitsCase& c : testing::HardLastBitsCases()) {
    const std::vector<uint8_t> whole = testing::HardCaseContainer(c, plain_);
    // With check bytes, the payload starts at offset 19, after 17 header bytes and two check
    // bytes; the other places are further in and at the very end.
    for (const size_t changed : {size_t{19}, size_t{500}, whole.size() - 1}) {
      std::vector<uint8_t> container = whole;
      container[changed] ^= 0x01;
      const Opening opening = Open(container, c.password);
      // Either check may catch the flipped bit, so only both passing together is wrong: the search
      // must not settle on last bits that make a damaged container look whole.
      EXPECT_FALSE(opening.verdict.password_ok && opening.verdict.sum_ok) << c.what << changed;
    }
  }
}

TEST_P(PasswordOpeningTest, AWrongPasswordIsStillRefused) {
  for (const testing::HardLastBitsCase& c : testing::HardLastBitsCases()) {
    std::string wrong = c.password;
    // Flips the lowest bit of the last character, which gives a wrong password as close as
    // possible to the right one.
    wrong.back() ^= 0x01;
    const std::vector<uint8_t> container = testing::HardCaseContainer(c, plain_);
    EXPECT_FALSE(Open(container, wrong).verdict.password_ok) << c.what;
    EXPECT_FALSE(Open(container, "Kelvo").verdict.password_ok) << c.what;
  }
}

TEST_P(PasswordOpeningTest, TheArithmeticAtHandOpensItsOwnContainers) {
  const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("Geheim 1"));
  ASSERT_TRUE(key);
  const Opening opening = Open(testing::WriteWithKey(*key, false, "A.TXT", plain_), "Geheim 1");
  EXPECT_TRUE(opening.verdict.password_ok && opening.verdict.sum_ok);
  // Writer and reader schedule the key under the same implementation, so the first key fits and
  // nothing may be reported as found by the search.
  EXPECT_FALSE(opening.opened.other_last_bits);
}

class FailingSource final : public ByteSource {
 public:
  Outcome<size_t> Read(std::span<uint8_t>) override { return Failure{"cannot read x"}; }
};

TEST(OpenContainer, FailsOnWhatIsNoWholeContainerStart) {
  const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("Geheim 1"));
  ASSERT_TRUE(key);
  const std::vector<uint8_t> normal = testing::WriteWithKey(*key, false, "A.TXT", {1, 2, 3});
  const std::vector<uint8_t> hisec = testing::WriteWithKey(*key, true, "A.TXT", {1, 2, 3});
  // Copies the start of a container, as if the file ended there; length must not exceed its size.
  const auto first = [](const std::vector<uint8_t>& bytes, size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
  };
  struct Case {
    std::vector<uint8_t> file;
    std::optional<OpeningFault> fault;  // none: opened
    bool header_kept;                   // the failure still carries the whole header
  };
  // The header takes 17 bytes and a normal container has two check bytes after it. At 17 and 18
  // the file ends too early but the header is whole and is kept; 19 bytes open with an empty
  // payload. The hisec container opens with 17.
  const std::vector<Case> cases = {
      {{}, OpeningFault::kEndsInHeader, false},
      {first(normal, 16), OpeningFault::kEndsInHeader, false},
      {first(normal, 17), OpeningFault::kEndsInHeader, true},
      {first(normal, 18), OpeningFault::kEndsInHeader, true},
      {first(normal, 19), std::nullopt, false},
      {first(hisec, 17), std::nullopt, false},  // no check bytes to read
  };
  for (const Case& c : cases) {
    MemorySource source(c.file);
    GivenKey choice(&*key);
    const auto opened = OpenContainer(source, choice, nullptr);
    // The key is asked for before a short header is refused: with 16 bytes the choice sees 16,
    // with 19 it sees the 17 of the header.
    EXPECT_EQ(choice.seen_length, std::min(c.file.size(), layout::kPlainHeaderLength));
    ASSERT_EQ(opened.ok(), !c.fault) << c.file.size();
    if (!opened) {
      EXPECT_EQ(opened.failure().fault, *c.fault) << c.file.size();
      EXPECT_EQ(opened.failure().header.has_value(), c.header_kept) << c.file.size();
    }
  }

  MemorySource source(normal);
  GivenKey declining(nullptr);
  // The container is whole, so the null key alone accounts for this fault.
  EXPECT_EQ(OpenContainer(source, declining, nullptr).failure().fault, OpeningFault::kDeclined);
  FailingSource unreadable;
  GivenKey choice(&*key);
  const auto failed = OpenContainer(unreadable, choice, nullptr);
  EXPECT_EQ(failed.failure().fault, OpeningFault::kUnreadable);
  // The source's own message has to come through unchanged, beside the fault.
  EXPECT_EQ(failed.failure().read_failure.message, "cannot read x");
}

// Answers the warnings from a script and records them.
class ScriptedWarnings final : public WarnedKeyChoice {
 public:
  ScriptedWarnings(const CipherKey& key, bool answer) : WarnedKeyChoice(key), answer_(answer) {}
  std::vector<std::string> asked;

 private:
  bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) override {
    asked.push_back("environment " + std::to_string(stored_code) + " " + std::to_string(own_code));
    // The same answer goes to both questions, so a no to the first must also show that the second
    // is not asked.
    return answer_;
  }
  bool ReadWithoutSignature() override {
    asked.push_back("signature");
    return answer_;
  }
  const bool answer_;
};

TEST(WarnedKeyChoice, AsksOfTheEnvironmentThenOfTheSignature) {
  const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("Geheim 1"));
  ASSERT_TRUE(key);
  const uint8_t own = key->environment_code();
  // The length is that of the list, so a short list stands for a file that ends there. The list
  // must fit the header's array, as the copy does not check.
  const auto header = [](std::vector<uint8_t> bytes) {
    HeaderBytes start;
    std::copy(bytes.begin(), bytes.end(), start.bytes.begin());
    start.length = bytes.size();
    return start;
  };
  // Differs from the key's own code whatever that is; the cast lets 255 wrap to 0.
  const uint8_t other = static_cast<uint8_t>(own + 1);
  struct Case {
    HeaderBytes start;
    bool answer;
    std::vector<std::string> asked;
    bool key_given;
  };
  const std::string environment =
      "environment " + std::to_string(other) + " " + std::to_string(own);
  // The first row answers no and still gets the key, which shows that a matching start is accepted
  // without a question.
  const std::vector<Case> cases = {
      {header({own, 'K', 'l', 'v', 0}), false, {}, true},
      {header({other, 'K', 'l', 'v', 0}), true, {environment}, true},
      {header({other, 'K', 'l', 'v', 0}), false, {environment}, false},
      {header({own, 'K', 'l', 'x', 0}), true, {"signature"}, true},
      {header({other, 'X', 'l', 'v'}), true, {environment, "signature"}, true},
      {header({other, 'X'}), false, {environment}, false},     // no signature question after a no
      {header({own, 'K', 'l'}), false, {"signature"}, false},  // the file ends inside it
  };
  for (const Case& c : cases) {
    ScriptedWarnings choice(*key, c.answer);
    EXPECT_EQ(choice.ChooseKey(c.start) != nullptr, c.key_given) << c.start.length;
    EXPECT_EQ(choice.asked, c.asked) << c.start.length;
  }
}

INSTANTIATE_TEST_SUITE_P(X87, PasswordOpeningTest,
                         ::testing::ValuesIn(testing::X87ImplementationsHere()),
                         [](const auto& info) {
                           // GoogleTest needs a distinct suffix for each value, so a third
                           // implementation would need a name of its own here.
                           return info.param == X87Implementation::kNative ? "Native" : "Model";
                         });

}  // namespace
}  // namespace kelvo
