/*
 * Writes the program's banner and its command-line help to a stream. The texts are held in CP437
 * and turned into UTF-8 on the way out; colours are terminal escape sequences, sent only on
 * request. WriteUsage does not write the banner, so a caller who wants both calls WriteBanner too.
 */
#include "fullscreen/usage_text.h"

#include <string>

#include "platform/os/code_page.h"

namespace kelvo {
namespace {

constexpr char kTitle[] = " Kelvo! 2.1 pro - Dateiverschl\x81sselungssoftware";
constexpr char kTrailer[] = "(Linux x86-64)";  // 14 characters
constexpr int kBannerField = 67;
constexpr int kRuleLength = 69;

enum class Colour { kLightGrey, kWhite, kLightRed };

// A line in one colour, but for a part in white between its text and its rest.
struct Line {
  Colour colour;
  const char* cp437;
  // A line that sets this part must set the rest too, which is converted without a test of its
  // own. This part is written unconverted, so it has to be plain ASCII.
  const char* white = nullptr;
  const char* rest = nullptr;
};

constexpr Line kLinesAfterTheFirst[] = {
    {Colour::kLightGrey,
     " -u : [LW:\\Pfad\\] Name der unverschl\x81sselten Originaldatei (keine Wildcards !)"},
    {Colour::kLightGrey,
     " -v : [LW:\\Pfad\\] Name der  verschl\x81sselten  Datei (*.erw bei Codierg. erlaubt)"},
    {Colour::kLightGrey,
     " -e : [LW:\\Pfad\\] Name der  entschl\x81sselten  Datei (kann weggelassen werden)"},
    {Colour::kLightGrey, " -b : [LW:\\Pfad\\] Name eines (Text-)Dateibetrachters"},
    {Colour::kLightGrey, " -c : Angegebene Datei sofort verschl\x81sseln (f\x81r Batchprogramme)"},
    {Colour::kLightGrey, " -d : Angegebene Datei sofort entschl\x81sseln (f\x81r Batchprogramme)"},
    {Colour::kLightGrey, " -x : Originaldatei nach Verschl\x81sselung l\x94schen"},
    {Colour::kLightGrey,
     " -x0: Originaldatei mit \"0\" \x81"
     "berschreiben und l\x94schen"},
    {Colour::kLightGrey, " -xs: Originaldatei nach Sicherheitsnorm ", "DOD 5220.22-M",
     " l\x94schen"},
    {Colour::kLightGrey, " -hs: Datei im Hochsicherheitsmodus (HiSec-Mode) verschl\x81sseln"},
    {Colour::kLightGrey,
     " -p : Passwortangabe - Pa\xE1wort in Anf\x81hrungsstriche (\"\") setzen, wenn"},
    {Colour::kLightGrey,
     "      DOS-Sonderzeichen (>,<,|...) im Pa\xE1wort verwendet werden sollen !"},
    {Colour::kLightRed,
     " Das Pa\xE1wort selbst sollten in diesem Fall KEINE Anf\x81hrungsstriche enthalten,"},
    {Colour::kLightRed, " sonst kann DOS die Befehlszeile u.U. nicht korrekt ausf\x81hren !"},
    // kelvopro clears -p from its argument list at once, but not before others could look.
    {Colour::kLightRed,
     " Andere Benutzer des Rechners k\x94nnen die Befehlszeile (mit -p) u.U. sehen !"},
};

// Each sequence starts with 0, which clears earlier attributes, so the bold of white does not
// carry over into the next colour. Light grey is that reset alone, the terminal's default.
const char* Escape(Colour colour) {
  switch (colour) {
    case Colour::kWhite:
      return "\x1b[0;1;97m";
    case Colour::kLightRed:
      return "\x1b[0;91m";
    case Colour::kLightGrey:
      break;
  }
  return "\x1b[0m";
}

}  // namespace

void WriteBanner(std::ostream& out) {
  const std::string banner = std::string(kTitle) + "   " + kTrailer;
  // The width is measured in CP437, one byte per character, because the umlaut takes two bytes in
  // UTF-8. Title 47, gap 3 and trailer 14 make 64, which leaves 3 blanks in front. The banner must
  // not outgrow the field, as the difference is unsigned.
  out << std::string(kBannerField - banner.size(), ' ') << Cp437ToUtf8(banner) << "\n"
      << std::string(kRuleLength, '=') << "\n";
}

void WriteUsage(std::ostream& out, std::string_view program_path, bool colours) {
  // Without colours the stream comes back untouched, so the same statements serve both cases.
  const auto colour = [&](Colour c) -> std::ostream& { return colours ? out << Escape(c) : out; };
  // "/usr/bin/kelvopro" is shown as "kelvopro"; a path without a slash is shown whole.
  const size_t slash = program_path.rfind('/');
  // A file name on disk, UTF-8 already.
  colour(Colour::kLightGrey)
      << (slash == std::string_view::npos ? program_path : program_path.substr(slash + 1))
      << " [-uOri_dat][-vKelv_dat][-eDecr_dat][-pPass][-c|d][-x[0|s]][-hs]\n";
  for (const Line& line : kLinesAfterTheFirst) {
    colour(line.colour) << Cp437ToUtf8(line.cp437);
    if (line.white != nullptr) {
      colour(Colour::kWhite) << line.white;
      colour(line.colour) << Cp437ToUtf8(line.rest);
    }
    out << "\n";
  }
  // The last line is red, and the terminal would stay so without this reset.
  colour(Colour::kLightGrey);
}

}  // namespace kelvo
