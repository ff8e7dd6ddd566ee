#include "textmenu/build_variant.h"

#include "cipher/x87_choice.h"

namespace kelvo {

extern constexpr Edition kGermanEdition = {
    .language = Language::kGerman,
    .messages = kGermanMessages,
    .terminal_messages = kGermanTerminalMessages,
    .x87_variable_problem = X87VariableProblemInGerman,
    .version_form = VersionTextForm::kMenuGerman,
    .ProgressPeriod = 256,
    .HiSecKey = 'J',
    .ContinueKey = 'F',
    .choice_prompt_column = 3,
    .choice_key_column = 38,
    .dec_source_error_column = 23,
};

extern constexpr Edition kEnglishEdition = {
    .language = Language::kEnglish,
    .messages = kEnglishMessages,
    .terminal_messages = kEnglishTerminalMessages,
    .x87_variable_problem = X87VariableProblem,
    .version_form = VersionTextForm::kMenuEnglish,
    .ProgressPeriod = 251,
    .HiSecKey = 'Y',
    .ContinueKey = 'C',
    .choice_prompt_column = 13,
    .choice_key_column = 28,
    .dec_source_error_column = 26,
};

extern constexpr BuildVariant kKelvode = {
    .program_name = "kelvode",
    .edition = kGermanEdition,
    .environment = ArithmeticEnvironment::kSoftware,
    .default_enciphered_name = "KELVO_OC.KLV",
    .MsgTitle = "Kelvo!  v 2.1 (ohne Koprozessor)",
    .title_position = {23, 2},
    .MsgTitleRule = "**********************************",
    .rule_position = {22, 3},
};

extern constexpr BuildVariant kKelvoen = {
    .program_name = "kelvoen",
    .edition = kEnglishEdition,
    .environment = ArithmeticEnvironment::kSoftware,
    .default_enciphered_name = "KELVO_WO.KLV",
    .MsgTitle = "Kelvo!  v 2.1 (without co-processor)",
    .title_position = {22, 2},
    .MsgTitleRule = "****************************************",
    .rule_position = {20, 3},
};

// The coprocessor builds spell their name out, letter by letter.
extern constexpr BuildVariant kKelvode87 = {
    .program_name = "kelvode87",
    .edition = kGermanEdition,
    .environment = ArithmeticEnvironment::kX87,
    .default_enciphered_name = "KELVOED!.KLV",
    .MsgTitle = "K e l v o   !    v .   2 . 1",
    .title_position = {23, 2},
    .MsgTitleRule = "**********************************",
    .rule_position = {20, 3},
};

extern constexpr BuildVariant kKelvoen87 = {
    .program_name = "kelvoen87",
    .edition = kEnglishEdition,
    .environment = ArithmeticEnvironment::kX87,
    .default_enciphered_name = "KELVOED!.KLV",
    .MsgTitle = "K e l v o   !     v 2 . 1",
    .title_position = {23, 2},
    .MsgTitleRule = "*******************************",
    .rule_position = {20, 3},
};

}  // namespace kelvo
