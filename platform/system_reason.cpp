#include "platform/system_reason.h"

#include <locale.h>
#include <string.h>

namespace kelvo {
namespace {

// strerror's own text, before any translation.
std::string UntranslatedReason(int error_number) {
  static const locale_t untranslated = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (untranslated == static_cast<locale_t>(nullptr)) return "";
  return strerror_l(error_number, untranslated);
}

}  // namespace

std::string SystemReason(int error_number) {
  char buffer[256];
  std::string reason = strerror_r(error_number, buffer, sizeof buffer);  // GNU form
  // "No such file ..." but not "EOF ..." or "I/O error": a lone capital begins a sentence.
  const bool sentence_case = reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' &&
                             !(reason[1] >= 'A' && reason[1] <= 'Z');
  if (sentence_case && reason == UntranslatedReason(error_number)) {
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  }
  return reason;
}

}  // namespace kelvo
