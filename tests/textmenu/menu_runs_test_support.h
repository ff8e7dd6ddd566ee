#pragma once
// The text-menu runs on real files: the fixture that types their keys, and the containers the
// format prescribes to compare with.

#include "tests/container/container_test_support.h"
#include "tests/container/other_processor_container.h"
#include "tests/textmenu/text_menu_test_support.h"
#include "textmenu/menu_runs.h"

namespace kelvo::testing {

inline std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

inline std::string Plain(size_t length) { return Text(AllByteValues(length)); }

// The container the format prescribes, computed one engine call at a time.
inline std::string Model(ArithmeticEnvironment environment, std::string_view password, bool hisec,
                         std::string_view stored_name, const std::string& plain) {
  const std::vector<uint8_t> bytes(plain.begin(), plain.end());
  return Text(environment == ArithmeticEnvironment::kSoftware
                  ? ModelContainer<SoftwareArithmetic>(password, hisec, stored_name, bytes)
                  : ModelContainer<X87Arithmetic>(password, hisec, stored_name, bytes));
}

inline const std::string kMargin(14, ' ');

class MenuRunsTest : public TextMenuTest {
 protected:
  void Encipher(const std::string& keys) {
    Type(keys);
    RunUntilExhausted(MenuEncipherRun);
  }
  void Decipher(const std::string& keys) {
    Type(keys);
    RunUntilExhausted(MenuDecipherRun);
  }
  // A kelvode container of `plain`, stored under `stored_name`.
  void WriteContainer(const std::string& name, const std::string& plain,
                      std::string_view stored_name = "KELVOED!.TXT", bool hisec = false,
                      ArithmeticEnvironment environment = ArithmeticEnvironment::kSoftware) {
    Write(name, Model(environment, "Kelvo", hisec, stored_name, plain));
  }
};

}  // namespace kelvo::testing
