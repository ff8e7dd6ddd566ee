#include "platform/app.h"

namespace kelvo {

namespace {
constexpr uint8_t kPattern = 0xB0;  // light shade
}  // namespace

void Background::Draw(DrawContext& context) {
  for (int y = 0; y < Height(); ++y) context.Fill(0, y, Width(), kPattern, GetColor(1));
}

}  // namespace kelvo
