#include "fullscreen/runs/run_messages.h"

#include "cipher/environment_code.h"

namespace kelvo {
namespace {

constexpr uint16_t kErrorBox = mfError | mfOKButton;
constexpr uint16_t kInformationBox = mfInformation | mfOKButton;
constexpr char kAbandonOrGoOn[] = "            Abbrechen oder trotzdem weitermachen ?";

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
  const std::string text =
      "Achtung : Datei wurde mit anderer Umgebung verschl\x81sselt !!\r\r" +
      VersionText(VersionTextForm::kFullScreen, "verschl\x81sselte Datei", stored_code) + "\r" +
      VersionText(VersionTextForm::kFullScreen, "aktuelle Umgebung   ", own_code) + "\r\r" +
      kAbandonOrGoOn;
  return {text, mfWarning | mfCancelButton | mfOKButton, BoxBounds{7, 6, 73, 18}};
}

RunMessage SignatureMessage() {
  return {
      std::string("  Achtung : Datei scheint keint Kelvo! - Datei zu sein !\r\r") + kAbandonOrGoOn,
      mfWarning | mfCancelButton | mfOKButton, BoxBounds{8, 7, 73, 16}};
}

RunMessage HiSecMessage() {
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

}  // namespace kelvo
