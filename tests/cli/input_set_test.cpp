// What a call knows of its inputs before any output is written: the files it reads, however an
// output spells one, the inputs that name one file, and which input claimed an output first.

#include "cli/input_set.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/output_claims.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class InputSetTest : public ::testing::Test, protected testing::ScratchDirectory {
 protected:
  InputSetTest() : ScratchDirectory("kelvo-input-set") {
    fs::create_directory(Path("d"));
    Write("d/a", "the first");
    Write("d/b", "second");
    Write("pw", "Kelvo\n");
    fs::create_hard_link(Path("d/a"), Path("d/a-link"));
    fs::create_directory_symlink("d", Path("alias"));
  }

  InputPaths Paths(const std::vector<std::string>& names) const {
    InputPaths paths;
    for (const std::string& name : names) paths.Add(name == "-" ? name : Path(name));
    return paths;
  }
};

CommandResult Check(const InputSet& read, const std::string& output) {
  return read.CheckOutput(output, FileKeyAt(output), EntryIdOf(output));
}

TEST_F(InputSetTest, RefusesAnOutputThatIsAFileTheCallReads) {
  const InputPaths inputs = Paths({"d/a", "d/b", "d/gone", "-"});
  const InputSet read(inputs, Path("pw"), 3);
  const struct {
    std::string output;
    std::string refusal;  // "" for none
  } cases[] = {
      {"d/a", "'" + Path("d/a") + "' is an input of this call;"},
      {"d/a-link", "is an input of this call (as '" + Path("d/a") + "');"},
      {"alias/b", "is an input of this call (as '" + Path("d/b") + "');"},
      {"alias/gone", "is an input of this call (as '" + Path("d/gone") + "');"},  // by name
      {"alias/../pw", "is the password file of this call (as '" + Path("pw") + "');"},
      {"d/new", ""},
      {"-", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const CommandResult result = Check(read, c.output == "-" ? c.output : Path(c.output));
    if (c.refusal.empty()) {
      EXPECT_TRUE(result.ok()) << result.message;
    } else {
      EXPECT_EQ(result.code, ExitCode::kUsage);
      EXPECT_NE(result.message.find(c.refusal), std::string::npos) << result.message;
    }
  }
}

TEST_F(InputSetTest, TellsWhichInputsNameOneFile) {
  const InputPaths inputs = Paths({"d/a", "d/b", "d/a-link", "alias/a", "d/gone", "d/gone", "-"});
  const InputSet read(inputs, "", 2);
  const std::optional<FileKey> a = FileKeyAt(Path("d/a"));
  for (size_t shared : {0, 2, 3}) EXPECT_EQ(read.SharedFile(shared), a) << shared;
  for (size_t alone : {1, 4, 5, 6}) EXPECT_FALSE(read.SharedFile(alone)) << alone;
  EXPECT_EQ(read.LaterNamesOfAFile(), (std::vector<size_t>{2, 3}));
  EXPECT_EQ(read.SizeAtStart(0), 9u);
  EXPECT_EQ(read.SizeAtStart(4), 0u);
}

// The first claim of an output wins however the output is spelt; an output other than the
// usual one is still found again; a claim comes before what the output's own checks said.
TEST_F(InputSetTest, AnOutputBelongsToTheFirstInputThatClaimedIt) {
  const InputPaths inputs = Paths({"d/x.klv", "d/y.klv", "d/z.klv", "d/w.klv", "d/v.klv"});
  OutputClaims claims(
      inputs, [&](size_t input) { return inputs[input].substr(0, inputs[input].size() - 4); },
      "a hint");
  const auto claim = [&](const std::string& output, size_t input, const CommandResult& checked) {
    return claims.Claim(Path(output), EntryIdOf(Path(output)), input, checked);
  };
  const CommandResult exists = CommandResult::Fail(ExitCode::kOutputExists, "it exists");
  EXPECT_TRUE(claim("d/x", 0, CommandResult::Ok()).ok());
  const CommandResult second = claim("alias/x", 1, CommandResult::Ok());
  EXPECT_EQ(second.code, ExitCode::kOutputExists);
  EXPECT_EQ(second.message,
            "'" + Path("alias/x") + "' is already the output of '" + Path("d/x.klv") + "'");
  EXPECT_EQ(second.hint, "a hint");
  // The earlier claim before the output's own refusal: that input's run may have made it.
  EXPECT_EQ(claim("d/x", 1, exists).message,
            "'" + Path("d/x") + "' is already the output of '" + Path("d/x.klv") + "'");
  EXPECT_EQ(claim("d/other", 2, CommandResult::Ok()).code, ExitCode::kSuccess);
  EXPECT_NE(claim("alias/other", 3, CommandResult::Ok()).message.find(Path("d/z.klv")),
            std::string::npos);
  EXPECT_EQ(claim("d/u", 3, exists).message, "it exists");  // refused, so not claimed
  EXPECT_TRUE(claim("alias/u", 4, CommandResult::Ok()).ok());
}

}  // namespace
}  // namespace kelvo
