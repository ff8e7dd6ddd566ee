/*
 * Chooses the name a container stores when enciphering and the path a deciphered file gets. Both
 * directions build the 12-byte field the same way, so comparing fields tells whether the
 * container's own file name can stand in for the stored one. A field that StoredNameToCreate
 * rejects ends either function with that failure, unless deciphering has already settled on the
 * container's own name.
 */
#include "cli/file_names.h"

#include "cli/input_list.h"
#include "container/stored_name.h"
#include "platform/os/code_page.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

std::string StoredText(const StoredNameField& field) {
  std::string text = Cp437ToUtf8({reinterpret_cast<const char*>(field.data()), field.size()});
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::string NameWithoutExtension(const std::string& path) {
  const std::string name = NamePart(path);
  if (!HasContainerExtension(name)) return "";
  return name.substr(0, name.size() - 4);
}

Outcome<NameToStore> NameToStoreFor(const std::string& name, const std::string& output) {
  const NameToStore stored{MakeStoredName(Utf8ToCp437Lossy(name)), std::nullopt};
  if (Outcome<std::string> safe = StoredNameToCreate(stored.field); !safe) return safe.failure();
  const std::string text = StoredText(stored.field);
  if (text == name) return stored;
  std::string note = "the container stores the name " + Quoted(name) + " as " + Quoted(text) +
                     " (12 bytes at most, in code page 437)";
  if (NameWithoutExtension(output) == name) {
    note += "; kelvo decipher gives it back whole while the container keeps its name";
  }
  return NameToStore{stored.field, note};
}

Outcome<DecipheredName> DecipheredNameFor(const std::string& container_path,
                                          const PlainHeader& header) {
  const std::string directory = DirectoryPart(container_path);
  const std::string own = NameWithoutExtension(container_path);
  const bool piped = header.stored_name == MakeStoredName(kStandardInputName);
  // "..klv" leaves "." and "...klv" leaves "..", which name directories and could not be created
  // as files.
  const bool usable = !own.empty() && own != "." && own != "..";
  if (usable && (piped || MakeStoredName(Utf8ToCp437Lossy(own)) == header.stored_name)) {
    return DecipheredName{JoinDirectoryPart(directory, own), std::nullopt};
  }
  Outcome<std::string> stored = StoredNameToCreate(header.stored_name);
  if (!stored) return stored.failure();
  const std::string name = Cp437ToUtf8(*stored);
  // Without a dot in the name, rfind gives npos and the stem is the whole name.
  DecipheredName named{JoinDirectoryPart(directory, name), std::nullopt};
  // BRIEF.KLV holding BRIEF.TXT names it as the DOS programs named their containers.
  const std::string stem = name.substr(0, name.rfind('.'));
  if (!own.empty() && own != name && own != stem) {
    named.note = Quoted(NamePart(container_path)) + " holds the name " + Quoted(name) +
                 ", which is the name deciphered";
  }
  return named;
}

}  // namespace kelvo
