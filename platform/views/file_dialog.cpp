/*
 * Lets the user pick a file by browsing directories or typing a name or pattern, and keeps the
 * input line, the list and the path line in step. Decisions run through cmOK: Accept sees the
 * command before Dialog does, and either takes a file, so that the dialog ends, or moves to
 * another directory or pattern, calls Refresh and holds the command back. Names stay in UTF-8 for
 * the file system and are shown in CP437, so Place remembers both forms of the entry it puts in
 * the line.
 */
#include "platform/views/file_dialog.h"

#include <algorithm>

#include "platform/os/code_page.h"
#include "platform/os/directory_listing.h"
#include "platform/os/name_patterns.h"
#include "platform/os/paths.h"
#include "platform/views/app.h"

namespace kelvo {
namespace {

constexpr char kEllipsis[] = "...";

std::string StartDirectory(const std::string& directory) {
  const std::optional<std::string> start = AbsolutePath(directory);
  return start ? NormalPath(*start) : "/";
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace

bool MatchesFilePattern(std::string_view pattern, std::string_view name) {
  if (NameMatches(pattern, name)) return true;
  // As under DOS, "*.*" also takes names without a dot: for "README" the ".*" is dropped and "*"
  // matches.
  return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         NameMatches(pattern.substr(0, pattern.size() - 2), name);
}

// The directory and pattern, cut from the left to fit.
// Palette: 1 text.
class FileDialog::PathLine : public View {
 public:
  explicit PathLine(const Rect& bounds) : View(bounds) {}

  void Draw(DrawContext& context) override {
    const uint8_t colour = GetColor(1);
    context.Fill(0, 0, Width(), ' ', colour);
    const size_t room = static_cast<size_t>(std::max(Width(), 0));
    if (text.size() <= room) {
      context.Text(0, 0, text, colour);
    } else if (room >= sizeof kEllipsis - 1) {
      // The array's size counts the closing zero, hence the - 1. With room for 44 characters, the
      // last 41 follow the dots.
      const size_t tail = room - (sizeof kEllipsis - 1);
      context.Text(0, 0, kEllipsis + text.substr(text.size() - tail), colour);
    }
  }
  std::string_view GetPalette() const override { return "\x06"; }

  std::string text;  // CP437
};

FileDialog::FileDialog(std::string_view pattern, std::string title, std::string name_label,
                       uint8_t history_list, std::string directory)
    : Dialog(Rect(15, 1, 64, 20), std::move(title)),
      history_list_(history_list),
      directory_(StartDirectory(directory)),
      pattern_(Cp437ToUtf8(pattern)) {
  // Made before the history button and the label, which keep references to it.
  line_ = &Own(std::make_unique<InputLine>(Rect(3, 3, 31, 4), kLongestPath));
  Own(std::make_unique<History>(Rect(31, 3, 34, 4), *line_, history_list));
  const int label_width = static_cast<int>(WithoutMarks(name_label).size()) + 2;
  Own(std::make_unique<Label>(Rect(2, 2, 2 + label_width, 3), std::move(name_label), *line_));
  list_ = &Own(std::make_unique<ListBox>(Rect(3, 6, 34, 16)));
  Own(std::make_unique<Label>(Rect(2, 5, 11, 6), "~D~ateien", *list_));
  Own(std::make_unique<Button>(Rect(35, 3, 47, 5), "~O~K", cmOK, true));
  Own(std::make_unique<Button>(Rect(35, 6, 47, 8), "Abbrechen", cmCancel, false));
  path_line_ = &Own(std::make_unique<PathLine>(Rect(3, 17, 47, 18)));
  // Taking an entry goes the way of OK, so a file ends the dialog and a directory is entered.
  list_->on_choose = [this](int index) {
    Place(index);
    Program::application->PutEvent(Event::Command(cmOK));
  };
  // Fills the line, the list and the path line, so all three must exist by now.
  Refresh();
  SetCurrent(line_);
}

void FileDialog::HandleEvent(Event& event) {
  // Once cleared, the command no longer reaches Dialog's cmOK case, and the dialog stays open.
  if (event.what == Event::Kind::kCommand && event.command == cmOK && !Accept()) event.Clear();
  Dialog::HandleEvent(event);
  // Moving the highlight does not call on_choose, so a move is noticed by comparing with the last
  // index followed.
  if (list_->focused() != followed_) Place(list_->focused());
}

void FileDialog::Refresh() {
  entries_.clear();
  for (const DirectoryEntry& found : ListDirectory(directory_).entries) {
    const std::string& name = found.name;
    const bool is_directory = IsDirectory(JoinDirectoryPart(directory_, name));
    // Hidden directories stay out, as hidden files do unless the pattern asks for them.
    if (is_directory ? name[0] != '.' : MatchesFilePattern(pattern_, name)) {
      entries_.push_back(Entry{name, is_directory});
    }
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    // Directories come first, then names in byte order, so "Zoo" stands before "abc".
    return a.is_directory != b.is_directory ? a.is_directory : a.name < b.name;
  });
  // Added after sorting, so it stays on top; the root has no parent to offer.
  if (directory_ != "/") entries_.insert(entries_.begin(), Entry{"..", true});

  std::vector<std::string> items;
  // The items keep the order of entries_, because Place uses one index for both.
  for (const Entry& entry : entries_) items.push_back(Utf8ToCp437Lossy(entry.name) + (entry.is_directory ? "/" : ""));
  list_->SetItems(std::move(items));
  // Without this, HandleEvent would take the new list's highlight for a move and overwrite the
  // pattern in the line.
  followed_ = list_->focused();
  path_line_->text = Utf8ToCp437Lossy(JoinDirectoryPart(directory_, pattern_));
  line_->SetText(Utf8ToCp437Lossy(pattern_));
  // The remembered entry belongs to the old listing; kept, it could give its real name to the same
  // text typed later.
  placed_shown_.clear();
  placed_real_.clear();
}

void FileDialog::Place(int index) {
  followed_ = index;
  const Entry& entry = entries_[index];
  placed_shown_ = list_->items()[index];
  placed_real_ = entry.name + (entry.is_directory ? "/" : "");
  line_->SetText(placed_shown_);
}

bool FileDialog::Accept() {
  // A reference to the line's own text, which Refresh replaces, so it is used only before that
  // call.
  const std::string& typed = line_->text();
  if (typed.empty()) return false;
  // The conversion to CP437 can lose characters, so an entry left as it was placed goes by its
  // real name; only edited text is converted back.
  const std::string name = typed == placed_shown_ ? placed_real_ : Cp437ToUtf8(typed);
  const std::string path = NormalPathIn(directory_, name);
  const std::string last = NamePart(path);
  if (HasWildcards(last)) {
    directory_ = NormalPath(DirectoryPart(path));
    pattern_ = last;
  } else if (IsDirectory(path)) {
    directory_ = path;
  } else {
    file_name_ = path;
    TheHistoryLists().Add(history_list_, typed);
    return true;
  }
  Refresh();
  return false;
}

}  // namespace kelvo
