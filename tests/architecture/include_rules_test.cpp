// The layers of ARCHITECTURE.md, read from the sources: each quoted include must name a folder
// its file's folder may use, so an include that runs upward or sideways fails here by rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

struct IncludeRule {
  std::string_view folder;
  std::vector<std::string_view> may_include;  // folders; "" stands for any
  std::string_view why;
};

// The one table. The longest folder that holds a file gives its rule, and is the layer an
// include of that file reaches: a folder below another is a layer of its own.
const std::vector<IncludeRule> kIncludeRules = {
    {"cipher/six_byte", {"cipher/six_byte"}, "an arithmetic stands alone below the engine"},
    {"cipher/x87", {"cipher/x87"}, "an arithmetic stands alone below the engine"},
    {"cipher",
     {"cipher", "cipher/six_byte", "cipher/x87"},
     "the engine computes in either arithmetic; it knows no file and no terminal"},
    {"platform/os", {"platform/os"}, "the operating system's services know no screen"},
    {"platform/console",
     {"platform/console", "platform/os"},
     "the console shows cells and reads keys on top of the system's services"},
    {"platform/views",
     {"platform/views", "platform/console", "platform/os"},
     "views draw into the console; they know no cipher and no run"},
    {"container",
     {"container", "cipher", "platform/os"},
     "the format and block access need files, never a screen, and know no run"},
    {"container/runs",
     {"container/runs", "container", "cipher", "platform/os"},
     "the runs need files, never a screen: the editions ask and show through interfaces"},
    {"cli",
     {"cli", "container", "container/runs", "cipher", "cipher/x87", "platform/os"},
     "kelvo is a command line: no console, no views"},
    {"textmenu",
     {"textmenu", "container", "cipher", "cipher/x87", "platform/os", "platform/console"},
     "the text menu draws on the console without views; its runs are its own"},
    {"fullscreen",
     {"fullscreen", "container", "container/runs", "cipher", "cipher/x87", "platform/os",
      "platform/console", "platform/views"},
     "the full-screen edition stands on everything below it"},
    {"tools", {"tools", "cipher", "cipher/x87"}, "the table generators run the engine only"},
    {"bench", {""}, "benchmarks measure every layer from outside"},
    {"fuzz", {""}, "fuzz targets attack every layer from outside"},
    {"tests", {""}, "tests reach every layer from outside"},
};

bool InFolder(std::string_view path, std::string_view folder) {
  return folder.empty() ||
         (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

const IncludeRule* DeepestRule(std::string_view file) {
  const IncludeRule* best = nullptr;
  for (const IncludeRule& rule : kIncludeRules) {
    if (InFolder(file, rule.folder) &&
        (best == nullptr || rule.folder.size() > best->folder.size())) {
      best = &rule;
    }
  }
  return best;
}

const IncludeRule& RuleOf(std::string_view file) {
  return *DeepestRule(file);  // every file comes from a rule's folder
}

// An include outside the table's folders has no layer, and only "" (anything) allows it.
std::string_view LayerOf(std::string_view included) {
  const IncludeRule* rule = DeepestRule(included);
  return rule != nullptr ? rule->folder : std::string_view("(no layer)");
}

std::string Joined(const std::vector<std::string_view>& folders) {
  std::string text;
  for (std::string_view folder : folders) text += (text.empty() ? "" : ", ") + std::string(folder);
  return text;
}

TEST(IncludeRules, EveryQuotedIncludeNamesAFolderItsFileMayUse) {
  const fs::path root = KELVO_SOURCE_DIR;
  const std::regex quoted_include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const IncludeRule& rule : kIncludeRules) {
    ASSERT_TRUE(fs::is_directory(root / rule.folder)) << "no folder " << rule.folder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / rule.folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (&RuleOf(file) != &rule) continue;  // a deeper folder's rule takes it
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, match, quoted_include)) continue;
        const std::string included = match[1];
        const std::string_view layer = LayerOf(included);
        const bool allowed =
            std::any_of(rule.may_include.begin(), rule.may_include.end(),
                        [&](std::string_view folder) { return folder.empty() || folder == layer; });
        if (!allowed) {
          ADD_FAILURE() << file << " includes \"" << included << "\", but " << rule.folder
                        << "/ may include only " << Joined(rule.may_include) << ": " << rule.why;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
