#include "container/runs/runs.h"
#include "fullscreen/app_run_screen.h"
#include "fullscreen/cipher_app.h"

namespace kelvo {
namespace {

// DeleteBox and WipeModeButtons as the disposal's mode.
WipeMode WipeModeOf(const TCipherApp& app) {
  if ((app.DeleteBox->value & 1) == 0) return WipeMode::kKeep;
  switch (app.WipeModeButtons->value) {
    case 0:
      return WipeMode::kDeleteOnly;
    case 1:
      return WipeMode::kZeroFill;
    case 2:
      return WipeMode::kSecurityWipe;
  }
  return WipeMode::kKeep;
}

}  // namespace

EncipherEnd TCipherApp::EncipherCommand() {
  AppRunScreen screen(*this);
  const EncipherRequest request{OriginalNameLine->text(), EncipheredNameLine->text(),
                                (HiSecBox->value & 1) != 0, WipeModeOf(*this),
                                Settings.CommandCount != 0};
  const EncipherEnd end = EncipherRun(Key ? &*Key : nullptr, request,
                                      {SpanOf(ReadBuffer), SpanOf(WriteBuffer)}, {screen, screen});
  AbortFlag = false;
  return end;
}

std::optional<int> TCipherApp::DecipherCommand() {
  AppRunScreen screen(*this);
  const DecipherRequest request{EncipheredNameLine->text(), DecipheredNameLine->text(),
                                WipeModeOf(*this), Settings.CommandCount != 0};
  const std::optional<int> result = DecipherRun(
      Key ? &*Key : nullptr, request, {SpanOf(ReadBuffer), SpanOf(WriteBuffer)}, {screen, screen});
  AbortFlag = false;
  return result;
}

}  // namespace kelvo
