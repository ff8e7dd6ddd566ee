// The layers of ARCHITECTURE.md, read from the sources: each quoted include must name a folder
// (or a single header) its file's folder may use, so an include that runs upward or sideways
// fails here by rule. Headers of the system's files and processes, in angle brackets, are
// platform/os's alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

struct IncludeRule {
  std::string_view folder;
  // Folders, or single headers of a layer that may itself include this folder; "" stands
  // for any.
  std::vector<std::string_view> may_include;
  std::string_view why;
};

// The one table. The longest folder that holds a file gives its rule, and is the layer an
// include of that file reaches: a folder below another is a layer of its own.
const std::vector<IncludeRule> kIncludeRules = {
    {"cipher/six_byte", {"cipher/six_byte"}, "an arithmetic stands alone below the engine"},
    {"cipher/x87", {"cipher/x87"}, "an arithmetic stands alone below the engine"},
    {"cipher",
     {"cipher", "cipher/replay", "cipher/six_byte", "cipher/x87"},
     "the engine computes in either arithmetic; it knows no file and no terminal"},
    {"cipher/replay",
     {"cipher/replay", "cipher/cipher_engine.h", "cipher/raw_state.h", "cipher/worker_threads.h"},
     "the replay steps the engine's offset generator on its threads; the engine above uses it"},
    {"platform/os", {"platform/os"}, "the operating system's services know no screen"},
    {"platform/console",
     {"platform/console", "platform/os"},
     "the console shows cells and reads keys on top of the system's services"},
    {"platform/views",
     {"platform/views", "platform/console", "platform/os"},
     "views draw into the console; they know no cipher and no run"},
    {"container",
     {"container", "cipher", "cipher/replay", "platform/os"},
     "the format and block access need files, never a screen, and know no run"},
    {"container/runs",
     {"container/runs", "container", "cipher", "platform/os"},
     "the one run of every program needs files, never a screen: the programs ask and show "
     "through interfaces"},
    {"cli",
     {"cli", "container", "container/runs", "cipher", "cipher/x87", "platform/os"},
     "kelvo is a command line over the shared run: no console, no views"},
    {"textmenu",
     {"textmenu", "container", "container/runs", "cipher", "cipher/x87", "platform/os",
      "platform/console"},
     "the text menu draws on the console without views; its runs are the shared run"},
    {"fullscreen",
     {"fullscreen", "container", "container/runs", "cipher", "cipher/x87", "platform/os",
      "platform/console", "platform/views"},
     "the full-screen edition stands on everything below it"},
    {"tools",
     {"tools", "cipher", "cipher/replay", "cipher/x87"},
     "the table generators run the engine only"},
    {"bench", {""}, "benchmarks measure every layer from outside"},
    {"fuzz", {""}, "fuzz targets attack every layer from outside"},
    {"tests", {""}, "tests reach every layer from outside"},
};

// The system's files and processes, and C++'s own files: a name, or a folder ("sys/").
const std::vector<std::string_view> kSystemHeaders = {
    "fcntl.h", "unistd.h",  "dirent.h", "glob.h",     "fnmatch.h",
    "sys/",    "poll.h",    "signal.h", "csignal",    "termios.h",
    "sched.h", "pthread.h", "spawn.h",  "filesystem", "fstream",
};

struct SystemHeaderRule {
  std::string_view folder;
  bool may_include;  // any of kSystemHeaders
  std::string_view why;
};

// The longest folder that holds a file gives its rule, as in kIncludeRules.
const std::vector<SystemHeaderRule> kSystemHeaderRules = {
    {"platform/os", true, "files and processes are reached through the system's services alone"},
    {"platform/console", false, "the console asks about the terminal through platform/os"},
    {"platform/views", false, "views draw; the file dialog lists through platform/os"},
    {"cipher", false, "the engine knows no file and no process"},
    {"container", false, "the format reads and writes through platform/os's files"},
    {"container/runs", false, "the runs, secure deletion too, act on files through platform/os"},
    {"cli", false, "kelvo opens, lists and removes files through platform/os"},
    {"textmenu", false, "the text menu reaches files and the terminal through platform/os"},
    {"fullscreen", false,
     "the full-screen edition reaches files and processes through platform/os"},
    {"tools", false, "the table generators compute and print; they need no system"},
    {"bench", true, "benchmarks set up their files from outside"},
    {"fuzz", true, "fuzz targets set up their files from outside"},
    {"tests", true, "tests set up and inspect files and processes from outside"},
};

bool InFolder(std::string_view path, std::string_view folder) {
  return folder.empty() ||
         (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// The rule of the longest folder in `rules` that holds `file`; none when none does.
template <typename Rule>
const Rule* DeepestOf(const std::vector<Rule>& rules, std::string_view file) {
  const Rule* best = nullptr;
  for (const Rule& rule : rules) {
    if (InFolder(file, rule.folder) &&
        (best == nullptr || rule.folder.size() > best->folder.size())) {
      best = &rule;
    }
  }
  return best;
}

const IncludeRule* DeepestRule(std::string_view file) { return DeepestOf(kIncludeRules, file); }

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

bool IsSystemHeader(std::string_view included) {
  return std::any_of(kSystemHeaders.begin(), kSystemHeaders.end(), [&](std::string_view header) {
    return header.ends_with('/') ? included.starts_with(header) : included == header;
  });
}

std::vector<std::string> Includes(const fs::path& file, const std::regex& include) {
  std::vector<std::string> includes;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, include)) includes.push_back(match[1]);
  }
  return includes;
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex quoted_include(R"(^\s*#\s*include\s*"([^"]+)\")");
  return Includes(file, quoted_include);
}

std::vector<std::string> AngleIncludes(const fs::path& file) {
  static const std::regex angle_include(R"(^\s*#\s*include\s*<([^>]+)>)");
  return Includes(file, angle_include);
}

// Every source file of the table's folders, relative to the root, with its path.
std::vector<std::pair<std::string, fs::path>> SourceFiles() {
  const fs::path root = KELVO_SOURCE_DIR;
  std::vector<std::pair<std::string, fs::path>> files;
  for (const IncludeRule& rule : kIncludeRules) {
    if (!fs::is_directory(root / rule.folder)) continue;  // EveryRuleNamesAFolder fails
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / rule.folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (&RuleOf(file) == &rule) files.emplace_back(file, entry.path());  // once, by its rule
    }
  }
  return files;
}

TEST(IncludeRules, EveryRuleNamesAFolder) {
  const fs::path root = KELVO_SOURCE_DIR;
  for (const IncludeRule& rule : kIncludeRules) {
    EXPECT_TRUE(fs::is_directory(root / rule.folder)) << "no folder " << rule.folder;
  }
  for (const SystemHeaderRule& rule : kSystemHeaderRules) {
    EXPECT_TRUE(fs::is_directory(root / rule.folder)) << "no folder " << rule.folder;
  }
}

TEST(IncludeRules, EveryQuotedIncludeNamesAFolderItsFileMayUse) {
  for (const auto& [file, path] : SourceFiles()) {
    const IncludeRule& rule = RuleOf(file);
    for (const std::string& included : QuotedIncludes(path)) {
      const std::string_view layer = LayerOf(included);
      const bool allowed = std::any_of(
          rule.may_include.begin(), rule.may_include.end(), [&](std::string_view allowed_one) {
            return allowed_one.empty() || allowed_one == layer || allowed_one == included;
          });
      if (!allowed) {
        ADD_FAILURE() << file << " includes \"" << included << "\", but " << rule.folder
                      << "/ may include only " << Joined(rule.may_include) << ": " << rule.why;
      }
    }
  }
}

TEST(IncludeRules, OnlyTheSystemLayerIncludesSystemHeaders) {
  for (const auto& [file, path] : SourceFiles()) {
    const SystemHeaderRule* rule = DeepestOf(kSystemHeaderRules, file);
    if (rule == nullptr) {
      ADD_FAILURE() << file << " lies in no folder of kSystemHeaderRules";
      continue;
    }
    if (rule->may_include) continue;
    for (const std::string& included : AngleIncludes(path)) {
      if (IsSystemHeader(included)) {
        ADD_FAILURE() << file << " includes <" << included << ">, but " << rule->folder
                      << "/ may include no system file or process header: " << rule->why;
      }
    }
  }
}

// A header allowed on its own belongs to a layer that may include the folder allowed it, so
// none of the headers it includes, followed on, may lead back into that folder.
TEST(IncludeRules, AHeaderAllowedOnItsOwnNeverLeadsBack) {
  const fs::path root = KELVO_SOURCE_DIR;
  for (const IncludeRule& rule : kIncludeRules) {
    for (std::string_view header : rule.may_include) {
      if (!header.ends_with(".h")) continue;  // a folder
      ASSERT_TRUE(fs::is_regular_file(root / header)) << "no file " << header;
      std::vector<std::string> pending = {std::string(header)};
      std::set<std::string> seen;
      while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        if (!seen.insert(file).second) continue;
        for (const std::string& included : QuotedIncludes(root / file)) {
          if (InFolder(included, rule.folder)) {
            ADD_FAILURE() << rule.folder << "/ may include " << header << ", which leads through "
                          << file << " to \"" << included << "\", back into " << rule.folder << "/";
          } else if (fs::is_regular_file(root / included)) {
            pending.push_back(included);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
