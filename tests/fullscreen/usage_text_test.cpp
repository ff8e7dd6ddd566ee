/*
 * Writes the banner and the usage text to string streams and checks wording, widths and colours.
 * Small helpers capture the text, split it into lines and count characters instead of bytes. The
 * coloured form is tied to the plain one by removing its escape sequences, so the wording is
 * checked once.
 */
#include "fullscreen/usage_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t Characters(const std::string& utf8) {
  size_t count = 0;
  // Skips UTF-8 continuation bytes, whose top bits are 10, so the two bytes C3 BC of a u umlaut
  // count once.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::string Usage(bool colours) {
  std::ostringstream out;
  WriteUsage(out, "/usr/local/bin/kelvopro", colours);
  return out.str();
}

TEST(UsageText, BannerIsRightAlignedOverARule) {
  std::ostringstream out;
  WriteBanner(out);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Characters(lines[0]), 67u);
  EXPECT_EQ(lines[0].rfind("    Kelvo! 2.1 pro - Dateiverschl\xC3\xBCsselungssoftware   ", 0), 0u);
  EXPECT_EQ(lines[1], std::string(69, '='));
}

TEST(UsageText, PlainWithoutAterminal) {
  const std::string usage = Usage(false);
  EXPECT_EQ(usage.find('\x1b'), std::string::npos);
  const std::vector<std::string> lines = Lines(usage);
  ASSERT_EQ(lines.size(), 16u);
  // Usage passes a full path, yet only the last part of it appears here.
  EXPECT_EQ(lines[0], "kelvopro [-uOri_dat][-vKelv_dat][-eDecr_dat][-pPass][-c|d][-x[0|s]][-hs]");
  EXPECT_EQ(
      lines[1],
      " -u : [LW:\\Pfad\\] Name der unverschl\xC3\xBCsselten Originaldatei (keine Wildcards !)");
  // The literal is split after \xBC because the b that follows is a hex digit and would be read
  // into the escape.
  EXPECT_EQ(lines[8],
            " -x0: Originaldatei mit \"0\" \xC3\xBC"
            "berschreiben und l\xC3\xB6schen");
  EXPECT_EQ(lines[9], " -xs: Originaldatei nach Sicherheitsnorm DOD 5220.22-M l\xC3\xB6schen");
  EXPECT_EQ(
      lines[11],
      " -p : Passwortangabe - Pa\xC3\x9Fwort in Anf\xC3\xBChrungsstriche (\"\") setzen, wenn");
  EXPECT_EQ(lines[14], " sonst kann DOS die Befehlszeile u.U. nicht korrekt ausf\xC3\xBChren !");
  EXPECT_NE(lines[15].find("Befehlszeile (mit -p)"), std::string::npos) << "others may see -p";
}

TEST(UsageText, ColoursOnAterminal) {
  const std::string coloured = Usage(true);
  EXPECT_EQ(std::regex_replace(coloured, std::regex("\x1b\\[[0-9;]*m"), ""), Usage(false));
  const std::string grey = "\x1b[0m", white = "\x1b[0;1;97m", red = "\x1b[0;91m";
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(coloured.rfind(grey + "kelvopro", 0), 0u);
  EXPECT_NE(coloured.find("Sicherheitsnorm " + white + "DOD 5220.22-M" + grey + " l"),
            std::string::npos);
  EXPECT_NE(coloured.find(red + " Das Pa"), std::string::npos);
  // Equal positions mean that the first red in the text is the one before this line.
  EXPECT_EQ(coloured.find(red), coloured.find(red + " Das Pa")) << "red only from line 14 on";
  EXPECT_EQ(coloured.substr(coloured.size() - grey.size()), grey) << "the colour is set back";
}

}  // namespace
}  // namespace kelvo
