// Writes the hard cases of other processors' last bits as containers, for the tests that
// drive the programs: DIR/N.klv (stored name KELVOED!.TXT), DIR/N.password (UTF-8, one line)
// and DIR/plain, the bytes every container holds. The model makes them, so they are the same
// bytes on every machine.
//
//   write_hard_cases DIR

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/os/code_page.h"
#include "tests/container/other_processor_container.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_hard_cases DIR\n");
    return 1;
  }
  const std::string directory = argv[1];
  const std::vector<uint8_t> plain = kelvo::testing::AllByteValues(3000);
  bool written = WriteFile(directory + "/plain", std::string(plain.begin(), plain.end()));
  const auto& cases = kelvo::testing::HardLastBitsCases();
  for (size_t n = 0; n < cases.size(); ++n) {
    const std::vector<uint8_t> container = kelvo::testing::HardCaseContainer(cases[n], plain);
    const std::string base = directory + "/" + std::to_string(n);
    written = written && !container.empty() &&
              WriteFile(base + ".klv", std::string(container.begin(), container.end())) &&
              WriteFile(base + ".password", kelvo::Cp437ToUtf8(cases[n].password) + "\n");
  }
  if (!written) {
    std::fprintf(stderr, "write_hard_cases: cannot write into %s\n", directory.c_str());
    return 1;
  }
  std::printf("%zu\n", cases.size());
  return 0;
}
