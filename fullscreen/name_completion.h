#pragma once
// The "*" of -v and -e: a name part taken from the name before it in the chain original,
// enciphered, deciphered.

#include "fullscreen/options.h"

namespace kelvo {

// A name part of exactly "*" in EncipheredName becomes OriginalName's name part; then one in
// DecipheredName becomes EncipheredName's. Each keeps its own extension; a completed name loses
// its directory, so it names a file in the current directory. Name parts count up to 8
// characters and extensions up to 4, the dot included, as on DOS.
void CompleteStarNames(Options& options);

}  // namespace kelvo
