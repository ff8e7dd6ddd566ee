#pragma once
// What the four text-menu programs differ in. Everything else is the same in all of them.

#include <optional>
#include <string>
#include <string_view>

#include "cipher/cipher_key.h"
#include "cipher/environment_code.h"
#include "platform/terminal_messages.h"
#include "textmenu/message_set.h"

namespace kelvo {

struct ScreenPosition {
  int column;
  int row;
};

enum class Language { kGerman, kEnglish };

// The constants a language brings along with its texts.
struct Edition {
  Language language;
  const MessageSet& messages;
  const TerminalMessages& terminal_messages;
  std::optional<std::string> (*x87_variable_problem)();  // X87VariableProblem in this language
  VersionTextForm version_form;
  int ProgressPeriod;  // payload bytes per progress step
  char HiSecKey;       // the 'yes' answer to the high-security question
  char ContinueKey;    // goes on after a warning
  int choice_prompt_column;
  int choice_key_column;
  int dec_source_error_column;
};

// The same in every build.
inline constexpr char kNoKey = 'N';
inline constexpr char kAbortKey = 'A';
inline constexpr std::string_view kDefaultOriginalName = "KELVOED!.TXT";
inline constexpr std::string_view kViewerName = "READOUT.COM";

struct BuildVariant {
  std::string_view program_name;
  const Edition& edition;
  ArithmeticEnvironment environment;
  std::string_view default_enciphered_name;
  std::string_view MsgTitle;
  ScreenPosition title_position;
  std::string_view MsgTitleRule;
  ScreenPosition rule_position;
};

extern const Edition kGermanEdition;
extern const Edition kEnglishEdition;

extern const BuildVariant kKelvode;
extern const BuildVariant kKelvoen;
extern const BuildVariant kKelvode87;
extern const BuildVariant kKelvoen87;

}  // namespace kelvo
