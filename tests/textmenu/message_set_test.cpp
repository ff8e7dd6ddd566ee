// The texts that hold letters beyond ASCII, against their UTF-8 form: a CP437 escape that
// swallowed a letter, or a wrong byte, shows here.

#include "textmenu/message_set.h"

#include <gtest/gtest.h>

#include "platform/os/code_page.h"

namespace kelvo {
namespace {

// Turns German menu texts from code page 437 into UTF-8 and compares them with the same texts
// written out readably. Each row of the table picks one text by a pointer to member, and a single
// loop reads it from kGermanMessages, so a further text is covered by adding a row.
TEST(MessageSet, GermanTextsInCodePage437) {
  struct Case {
    // Printed when a row fails, since a pointer to member has no name to show.
    const char* key;
    std::string_view MessageSet::*text;
    // Blanks at both ends count, because screen positions follow from them: MsgPassword is 33
    // characters long only with its two closing blanks.
    const char* utf8;
  };
  // A hex escape takes every hex digit that follows it. The "ü" of "überschrieben" is 0x81 in
  // CP437, and with the 'b' right behind it the escape would be read as 0x81b unless the literal
  // is split. The 'c' in "drücken" is another such case.
  const Case cases[] = {
      {"MsgOriginalLabel", &MessageSet::MsgOriginalLabel,
       "     zu verschlüsselnde Datei                   :  "},
      {"MsgEncipheredLabel", &MessageSet::MsgEncipheredLabel,
       "     verschlüsselte / zu entschlüsselnde Datei  :  "},
      {"MsgWarnEncipherEnd", &MessageSet::MsgWarnEncipherEnd, "\" überschrieben,"},
      {"MsgWarnNoConfirm", &MessageSet::MsgWarnNoConfirm,
       "   Das Überschreiben erfolgt ohne Sicherheitsabfrage !!"},
      {"MsgMenuHeading", &MessageSet::MsgMenuHeading, "   Menü :"},
      {"MsgItem1", &MessageSet::MsgItem1, "Name der zu verschlüsselnden Datei ändern"},
      {"MsgItem2", &MessageSet::MsgItem2,
       "Name der verschlüsselten/zu entschlüsselnden Datei ändern"},
      {"MsgItem3", &MessageSet::MsgItem3, " ... Verschlüsseln"},
      {"MsgItem4", &MessageSet::MsgItem4, " ... Entschlüsseln"},
      {"MsgChoicePrompt", &MessageSet::MsgChoicePrompt,
       "Auswahl (Nummer des Menüpunkts) :          "},
      {"MsgPassword", &MessageSet::MsgPassword, "Passwort(<Enter> für Abbruch) :  "},
      {"MsgEncHead", &MessageSet::MsgEncHead, "Verschlüsselung von "},
      {"MsgEncOpenError", &MessageSet::MsgEncOpenError, "Fehler beim Öffnen der Dateien !!!"},
      {"MsgDecHead", &MessageSet::MsgDecHead, "Entschlüsselung von "},
      {"MsgDecSourceError", &MessageSet::MsgDecSourceError,
       "Fehler beim Öffnen der Originaldatei !!!"},
      {"MsgEnvWarning", &MessageSet::MsgEnvWarning,
       "Achtung : Datei wurde mit anderer Umgebung verschlüsselt !!"},
      {"MsgEnvLabelFile", &MessageSet::MsgEnvLabelFile, "verschlüsselte Datei"},
      {"MsgDecTargetError", &MessageSet::MsgDecTargetError, "Fehler beim Öffnen der Zieldatei !!!"},
      {"MsgWrongPassword", &MessageSet::MsgWrongPassword,
       "         Das eingegebene Paßwort ist falsch !"},
      {"MsgAltered", &MessageSet::MsgAltered,
       "     Die verschlüsselte Datei ist verändert worden !"},
      {"MsgDecDone", &MessageSet::MsgDecDone, "         Entschlüsselung beendet."},
      {"MsgPressKey", &MessageSet::MsgPressKey, "         Zur Fortsetzung Taste drücken."},
      {"MsgViewShortcut1", &MessageSet::MsgViewShortcut1, "      *  \"1\" für "},
      {"MsgViewShortcut2", &MessageSet::MsgViewShortcut2, "      *  \"2\" für "},
      {"MsgViewShortcut3", &MessageSet::MsgViewShortcut3, "      *  \"3\" für "},
      {"MsgViewPrompt", &MessageSet::MsgViewPrompt, "Dateiname(<Enter> für Abbruch)  :  "},
      {"MsgTruncated", &MessageSet::MsgTruncated, "Die verschlüsselte Datei ist unvollständig !!!"},
      {"MsgBadStoredName", &MessageSet::MsgBadStoredName,
       "Der gespeicherte Dateiname ist unzulässig !!!"},
      {"MsgPasswordRefused", &MessageSet::MsgPasswordRefused,
       "Dieses Paßwort ist nicht verwendbar !!!"},
  };
  for (const Case& c : cases) {
    // EXPECT lets the loop go on after a mismatch, so one run names all the wrong texts.
    EXPECT_EQ(Cp437ToUtf8(kGermanMessages.*c.text), c.utf8) << c.key;
  }
}

}  // namespace
}  // namespace kelvo
