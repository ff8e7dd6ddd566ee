#include "platform/views/dialogs.h"

namespace kelvo {

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    do {
      if (static_cast<int>(paragraph.size()) <= width) {
        lines.emplace_back(paragraph);
        break;
      }
      // Break at the last blank that leaves a line, else inside the word.
      size_t cut = paragraph.rfind(' ', width);
      const bool at_blank = cut != std::string_view::npos && cut > 0;
      if (!at_blank) cut = width;
      lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(at_blank ? cut + 1 : cut);
    } while (!paragraph.empty());
    if (end == text.size()) break;
    // A carriage return and line feed pair makes one line end.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

void StaticText::Draw(DrawContext& context) {
  const uint8_t colour = GetColor(1);
  for (int y = 0; y < Height(); ++y) context.Fill(0, y, Width(), ' ', colour);
  const std::vector<std::string> lines = WrapText(text_, Width());
  for (int y = 0; y < Height() && y < static_cast<int>(lines.size()); ++y) {
    context.Text(0, y, lines[y], colour);
  }
}

}  // namespace kelvo
