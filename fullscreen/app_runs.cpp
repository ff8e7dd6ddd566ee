/*
 * Starts an enciphering or deciphering run with what the main window holds at that moment, the
 * accepted key or null, and the session's two buffers. Menu commands and the batch run both come
 * through here, and one AppRunScreen serves the run as both its dialogue and its progress.
 */
#include "fullscreen/app_run_screen.h"
#include "fullscreen/cipher_app.h"
#include "fullscreen/runs/runs.h"
#include "fullscreen/wipe_mode_buttons.h"

namespace kelvo {
namespace {

// DeleteBox and WipeModeButtons as the disposal's mode.
WipeMode WipeModeOf(const AppViews& views) {
  // Bit 0 is the tick. The buttons keep a value while they are off the window, so it counts only
  // with the box ticked.
  if ((views.DeleteBox->value & 1) == 0) return WipeMode::kKeep;
  return WipeModeOfButton(views.WipeModeButtons->value);
}

}  // namespace

RunOutcome TCipherApp::EncipherCommand() {
  AppRunScreen screen(*this);
  const EncipherRequest request{views_.OriginalNameLine->text(), views_.EncipheredNameLine->text(),
                                (views_.HiSecBox->value & 1) != 0, WipeModeOf(views_),
                                options_.Settings.CommandCount != 0};
  RunOutcome outcome =
      EncipherRun(session_.KeyOrNull(), request,
                  {SpanOf(session_.ReadBuffer), SpanOf(session_.WriteBuffer)}, {screen, screen});
  // An ESC ends this run only; the flag must not carry over to the next one.
  progress_.AbortFlag = false;
  return outcome;
}

RunOutcome TCipherApp::DecipherCommand() {
  AppRunScreen screen(*this);
  const DecipherRequest request{views_.EncipheredNameLine->text(),
                                views_.DecipheredNameLine->text(), WipeModeOf(views_),
                                options_.Settings.CommandCount != 0};
  RunOutcome outcome =
      DecipherRun(session_.KeyOrNull(), request,
                  {SpanOf(session_.ReadBuffer), SpanOf(session_.WriteBuffer)}, {screen, screen});
  progress_.AbortFlag = false;
  return outcome;
}

}  // namespace kelvo
