#pragma once
// Standard dialogs: the file dialog, after Turbo Vision's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/views/dialogs.h"

namespace kelvo {

// A glob pattern over a UTF-8 name, as the file dialog lists: letter case does not matter (the
// names come from DOS habits), a leading dot must be matched by a dot, and as on DOS "x.*" also
// takes a name without extension.
bool MatchesFilePattern(std::string_view pattern, std::string_view name);

// Chooses a file: a name line with its history list, the subdirectories (with a trailing "/",
// ".." first) and the files of the directory that match the pattern, the directory and pattern
// in a line below, OK and "Abbrechen". OK on a name with wildcards makes it the pattern, on a
// directory changes into it; on anything else the dialog ends with cmOK. Moving in the list puts
// the entry into the name line; Enter or a click on the highlighted entry takes it. ESC ends
// with cmCancel.
// Texts are CP437; names on disk are UTF-8 and shown in CP437 with '_' for what it lacks.
class FileDialog : public Dialog {
 public:
  // `pattern` and the texts are CP437; `directory` (UTF-8) is where the dialog starts, the
  // current directory when empty.
  FileDialog(std::string_view pattern, std::string title, std::string name_label,
             uint8_t history_list, std::string directory = "");

  void HandleEvent(Event& event) override;

  // The chosen file, the directory joined with the name and normalised: UTF-8, absolute.
  const std::string& FileName() const { return file_name_; }
  const std::string& directory() const { return directory_; }  // UTF-8, absolute
  const std::string& pattern() const { return pattern_; }      // UTF-8
  const InputLine& name_line() const { return *line_; }
  const ListBox& list() const { return *list_; }

 private:
  class PathLine;
  struct Entry {
    std::string name;  // UTF-8, as on disk
    bool is_directory;
  };

  // Reads the directory anew; an unreadable one lists only "..".
  void Refresh();
  // Puts the entry into the name line, keeping its real name for OK.
  void Place(int index);
  // OK: true when the dialog may end with the name line's file.
  bool Accept();

  uint8_t history_list_;
  std::string directory_;
  std::string pattern_;
  std::string file_name_;
  std::vector<Entry> entries_;  // in the list's order
  int followed_ = 0;            // the list entry the name line last followed
  std::string placed_shown_;    // what Place put into the name line, and the name it stands for
  std::string placed_real_;
  InputLine* line_;
  ListBox* list_;
  PathLine* path_line_;
};

}  // namespace kelvo
