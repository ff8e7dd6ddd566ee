/*
 * Turns what a run or a disposal reports into a box: German text in CP437, its kind and buttons,
 * and a rectangle where the default size will not do. MessageOf maps a notice to its box, while
 * DisposalMessage sorts a disposal's end into one of those notices or builds a text with the
 * system's reason. The questions about environment, signature and changed content have functions
 * of their own and no notice. Nothing here keeps state or shows a box.
 */
#include "fullscreen/runs/run_messages.h"

#include "cipher/environment_code.h"
#include "platform/os/code_page.h"
#include "platform/os/system_reason.h"

namespace kelvo {
namespace {

constexpr uint16_t kErrorBox = mfError | mfOKButton;
constexpr uint16_t kInformationBox = mfInformation | mfOKButton;
// The last line of both questions that are answered with Cancel or OK; its leading blanks are part
// of the layout.
constexpr char kAbandonOrGoOn[] = "            Abbrechen oder trotzdem weitermachen ?";
// The disposal's failures with the system's reason, which may take a line of its own.
constexpr BoxBounds kDisposalFailureBounds{12, 6, 68, 17};

// The system's reason for `error`, in the locale's words, as CP437.
std::string ReasonText(int error) {
  const std::string reason = SystemReason(error);
  // If the reason cannot be converted from the locale's encoding, it is taken as UTF-8 and
  // converted with losses, so that the box still has a reason to show.
  return LocaleToCp437(reason).value_or(Utf8ToCp437Lossy(reason));
}

// The words go between "Sie bleibt" and "erhalten". kPartlyOverwritten leaves the switch for the
// last return, which thus also serves a value outside the enumeration.
std::string LeftWords(LeftContent left) {
  switch (left) {
    case LeftContent::kUnchanged:
      return "unver\x84ndert";
    case LeftContent::kEmptied:
      return "geleert";
    case LeftContent::kOverwritten:
      // The literal is split because b is a hexadecimal digit: in one piece, the escape would run
      // on into the word. The splits before b and f further down have the same reason.
      return "\x81" "berschrieben";
    case LeftContent::kPartlyOverwritten:
      break;
  }
  return "teilweise \x81" "berschrieben";
}

// The source is still there: why, what it holds, and under which name.
RunMessage NotRemovedMessage(const DisposalEnd& end) {
  const Erasure& erasure = end.erasure;
  std::string text = " Die Ausgangsdatei konnte nicht entfernt werden:\r ";
  // The write error comes first, but only if it differs from the removal's, so that no reason is
  // said twice: errors 5 and 13 give two reasons joined by a semicolon, 5 and 5 give one.
  if (end.write_error != 0 && end.write_error != erasure.error) {
    text += ReasonText(end.write_error) + "; ";
  }
  text += ReasonText(erasure.error) + ".\r\r";
  // With no name to report, the text says only that another file has taken the source's name; what
  // the source still holds is told only together with a name.
  if (erasure.left_as.empty()) {
    text += " Eine andere Datei hat inzwischen ihren Namen.";
  } else {
    text += " Sie bleibt " + LeftWords(end.left) + " erhalten";
    // Byte 255 of code page 437 would show as a blank.
    if (erasure.renamed) text += ",\r unter dem Namen " + Utf8ToCp437Lossy(EscapedName(erasure.left_as));
    text += ".";
  }
  return {text, kErrorBox, kDisposalFailureBounds};
}


}  // namespace

RunMessage NoPasswordMessage() {
  return {"   Bitte erst Pa\xE1wort eingeben !", kInformationBox, {}};
}
RunMessage WriteErrorMessage() { return {"     Fehler beim Schreiben !!", kErrorBox, {}}; }
RunMessage ReadErrorMessage() { return {"     Fehler beim Lesen !!", kErrorBox, {}}; }
RunMessage EncipherDoneMessage() { return {"         Codierung beendet.", kInformationBox, {}}; }
RunMessage EncipherAbortedMessage() {
  return {"       Codierung abgebrochen.", kInformationBox, {}};
}

RunMessage EnvironmentMessage(uint8_t stored_code, uint8_t own_code) {
  // Both labels are 20 characters long in CP437, the second filled up with three blanks, so the
  // two version lines keep the same layout.
  const std::string text =
      "Achtung : Datei wurde mit anderer Umgebung verschl\x81sselt !!\r\r" +
      VersionText(VersionTextForm::kFullScreen, "verschl\x81sselte Datei", stored_code) + "\r" +
      VersionText(VersionTextForm::kFullScreen, "aktuelle Umgebung   ", own_code) + "\r\r" +
      kAbandonOrGoOn;
  return {text, mfWarning | mfCancelButton | mfOKButton, BoxBounds{7, 6, 73, 18}};
}

RunMessage SignatureMessage() {
  // The first literal is made a std::string because two character arrays cannot be added.
  return {
      std::string("  Achtung : Datei scheint keint Kelvo! - Datei zu sein !\r\r") + kAbandonOrGoOn,
      mfWarning | mfCancelButton | mfOKButton, BoxBounds{8, 7, 73, 16}};
}

RunMessage HiSecMessage() {
  // There is no carriage return here: the hyphens followed by two blanks read properly only if the
  // box wraps the text at those places. The rectangle is 72 - 7 = 65 columns wide, so a change to
  // the words or to the width moves the breaks.
  return {
      "HINWEIS : Diese Datei ist im Hochsicherheitsmodus ver-  schl\x81sselt worden. Deshalb ist "
      "es nicht m\x94glich zu \x81"
      "ber-  pr\x81"
      "fen, ob das Pa\xE1wort korrekt ist. Ist es falsch, "
      "dann  wird eine unbrauchbare Datei erzeugt !",
      kInformationBox, BoxBounds{7, 6, 72, 16}};
}

RunMessage BadStoredNameMessage() {
  return {
      "  Der gespeicherte Name ist kein\r  zul\x84ssiger Dateiname !\r  Bitte Zielnamen angeben.",
      kErrorBox,
      {}};
}

RunMessage TruncatedMessage() {
  return {
      "  Die verschl\x81sselte Datei ist\r  unvollst\x84ndig !\r\r"
      "     Decodierung abgebrochen.",
      kErrorBox,
      {}};
}

RunMessage DecipherAbortedMessage() {
  return {"     Decodierung abgebrochen.", mfInformation | mfCancelButton, {}};
}

RunMessage WrongPasswordMessage() {
  return {"     Das Pa\xE1wort ist falsch !\r\r     Decodierung abgebrochen.",
          mfWarning | mfCancelButton,
          {}};
}

// Yes means delete, which matches the true of DeleteChangedOutput; a question put the other way
// round would need its answer turned as well.
RunMessage NotAuthenticMessage() {
  return {
      " Die verschl\x81sselte Datei befindet sich\r NICHT im Originalzustand !\r\r Soll die (nicht "
      "authentische) ent-\r schl\x81sselte Datei gel\x94scht werden ?",
      mfConfirmation | mfYesButton | mfNoButton, BoxBounds{17, 7, 63, 18}};
}

RunMessage DecipherDoneMessage() { return {"       Decodierung beendet.", kInformationBox, {}}; }

RunMessage HiSecKeptMessage() {
  return {
      "HINWEIS : Dateien im Hochsicherheitsmodus werden nicht\r"
      "gel\x94scht, denn ob das Pa\xE1wort richtig war, l\x84\xE1t sich\r"
      "nicht pr\x81"
      "fen. Die verschl\x81sselte Datei bleibt erhalten.",
      kInformationBox, BoxBounds{7, 6, 72, 16}};
}

// The switch has no default, so a compiler that checks enumerations can point out a notice added
// without a box. The empty message at the end is reached only by a value that is no enumerator.
RunMessage MessageOf(RunNotice notice) {
  switch (notice) {
    case RunNotice::kNoPassword:
      return NoPasswordMessage();
    case RunNotice::kReadError:
      return ReadErrorMessage();
    case RunNotice::kWriteError:
      return WriteErrorMessage();
    case RunNotice::kEncipherDone:
      return EncipherDoneMessage();
    case RunNotice::kEncipherAborted:
      return EncipherAbortedMessage();
    case RunNotice::kHiSec:
      return HiSecMessage();
    case RunNotice::kBadStoredName:
      return BadStoredNameMessage();
    case RunNotice::kTruncated:
      return TruncatedMessage();
    case RunNotice::kDecipherAborted:
      return DecipherAbortedMessage();
    case RunNotice::kWrongPassword:
      return WrongPasswordMessage();
    case RunNotice::kDecipherDone:
      return DecipherDoneMessage();
    case RunNotice::kHiSecKept:
      return HiSecKeptMessage();
    case RunNotice::kSourceReplaced:
      // Without bounds the text has to fit the default box of 40 x 9, hence the short lines broken
      // by hand.
      return {
          " Unter dem Namen der Ausgangsdatei\r steht jetzt eine andere Datei;\r"
          " sie bleibt unber\x81hrt.",
          kErrorBox,
          {}};
    case RunNotice::kSourceChanged:
      return {
          " Die Ausgangsdatei wurde w\x84hrend\r der Bearbeitung ge\x84ndert und\r"
          " bleibt erhalten.",
          kErrorBox,
          {}};
    case RunNotice::kSourceLinked:
      return {
          " Die Ausgangsdatei hat weitere Namen\r (harte Links): sie wird nicht\r"
          " \x81"
          "berschrieben und bleibt erhalten.",
          kErrorBox,
          {}};
    case RunNotice::kDisposalCut:
      return {
          "       L\x94schen abgebrochen.\r\r Die Ausgangsdatei bleibt erhalten,\r"
          " wom\x94glich teilweise \x81"
          "berschrieben.",
          kInformationBox,
          {}};
    case RunNotice::kDisposalIncomplete:
      return {
          " Die Ausgangsdatei ist gel\x94scht,\r konnte aber nicht vollst\x84ndig\r"
          " \x81"
          "berschrieben werden !",
          kErrorBox,
          {}};
  }
  return {};
}

// Expects an end that is not complete, since whatever passes all the tests is told as a failed
// flush of the directory. The first match decides: a refusal, then ESC, then a failed removal,
// then a failed overwriting. A write error together with a removal error therefore gives the box
// for a file that is still there, not the one for a deleted file.
RunMessage DisposalMessage(const DisposalEnd& end) {
  switch (end.refused) {
    case DisposalRefusal::kReplaced:
      return MessageOf(RunNotice::kSourceReplaced);
    case DisposalRefusal::kChanged:
      return MessageOf(RunNotice::kSourceChanged);
    case DisposalRefusal::kLinked:
      return MessageOf(RunNotice::kSourceLinked);
    case DisposalRefusal::kNone:
      break;
  }
  if (end.cut) return MessageOf(RunNotice::kDisposalCut);  // ESC may come before a pass wrote
  if (end.erasure.error != 0) return NotRemovedMessage(end);
  // The removal error is 0 here, so the source is gone and only its overwriting or padding failed.
  // A flush error that came on top is not mentioned.
  if (end.write_error != 0 || end.padding_error != 0) {
    return MessageOf(RunNotice::kDisposalIncomplete);
  }
  return {" Die Ausgangsdatei ist gel\x94scht, doch das\r Verzeichnis lie\xE1 sich nicht sichern:\r " +
              ReasonText(end.erasure.flush_error) +
              ".\r\r Nach einem Absturz kann sie wieder da sein.",
          kErrorBox, kDisposalFailureBounds};
}

}  // namespace kelvo
