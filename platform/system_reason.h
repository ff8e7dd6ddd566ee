#pragma once
// The operating system's reason for an error, as the locale words it.

#include <string>

namespace kelvo {

// strerror's text in the language of the messages' locale. The untranslated English text is
// begun in lower case, to read as part of "what: reason"; a translation is kept as it is, so a
// German one keeps the capitals its nouns need ("Datei oder Verzeichnis nicht gefunden").
std::string SystemReason(int error_number);

}  // namespace kelvo
