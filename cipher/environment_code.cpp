/*
 * Builds the version line for an EnvironmentCode byte: TextsOf picks the wording for the form, and
 * VersionText unpacks the byte and joins the pieces in order.
 */
#include "cipher/environment_code.h"

#include <array>

namespace kelvo {
namespace {

struct FormTexts {
  std::string_view indent;
  std::string_view version;
  // Indexed by the coprocessor kind, 0 to 3. Each entry brings its own blank or hyphen, since
  // `processor` follows directly: "no numeric Co" + "processor".
  std::array<std::string_view, 4> kind_words;
  std::string_view processor;
};

const FormTexts& TextsOf(VersionTextForm form) {
  static const FormTexts kFullScreen{
      "",
      " : Version ",
      {"kein math. Co-", "mit 8087 - ", "mit 80287 - ", "mit 80387+ - "},
      "Prozessor"};
  static const FormTexts kMenuGerman{
      "          ",
      " : Version ",
      {"kein math. Co-", "mit 8087 - ", "mit 80287 - ", "mit 80387 - "},
      "Prozessor"};
  static const FormTexts kMenuEnglish{"          ",
                                      " : version ",
                                      {"no numeric Co", "with 8087 ", "with 80287 ", "with 80387 "},
                                      "processor"};
  switch (form) {
    case VersionTextForm::kFullScreen:
      return kFullScreen;
    case VersionTextForm::kMenuGerman:
      return kMenuGerman;
    case VersionTextForm::kMenuEnglish:
      return kMenuEnglish;
  }
  // Reached only by a value outside the enumerators.
  return kFullScreen;
}

}  // namespace

std::string VersionText(VersionTextForm form, std::string_view label, uint8_t code) {
  const FormTexts& texts = TextsOf(form);
  // 0x47 is 010 001 11 in binary: major 2, minor 1, kind 3. The masks keep every index in range.
  const int major = (code >> 5) & 7;
  const int minor = (code >> 2) & 7;
  const int kind = code & 3;
  std::string text(texts.indent);
  text += label;
  text += texts.version;
  text += std::to_string(major) + "." + std::to_string(minor) + ", ";
  text += texts.kind_words[kind];
  text += texts.processor;
  return text;
}

}  // namespace kelvo
