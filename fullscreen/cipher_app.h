#pragma once
// TCipherApp: kelvopro's application, its main window and its dialogs, and the services the
// runs use: message boxes, help and the progress bar.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "container/block_buffer.h"
#include "fullscreen/app_options.h"
#include "fullscreen/app_session.h"
#include "fullscreen/app_views.h"
#include "fullscreen/options.h"
#include "fullscreen/run_progress.h"
#include "fullscreen/runs/runs.h"
#include "platform/views/app.h"

namespace kelvo {

class TCipherApp : public Program {
 public:
  // Builds the desktop, the main window and every dialog, fills the main window from the
  // options and puts it on the desktop. The adapters must outlive the application.
  TCipherApp(DisplayAdapter& display, InputAdapter& input, Options options, BlockBuffer read_buffer,
             BlockBuffer write_buffer);
  ~TCipherApp() override;

  void GetEvent(Event& event) override;  // the help key and the mouse filter
  std::string_view GetPalette() const override;
  void HandleEvent(Event& event) override;

  // Shows a topic of the help file modally; true when the help window was shown.
  bool ShowHelp(uint16_t context);
  // One step of a run's progress, after ProgressCount grew by one: a blue cell every
  // twentieth of RunLength. A key waiting at a cell, or found by EscapePoll between cells, is
  // read; ESC ends the run. True once it has (AbortFlag).
  bool ProgressStep();
  // The next ProgressCount after `done` at which ProgressStep does anything: the next cell, or
  // the next look at the clock.
  int64_t NextProgressStep(int64_t done) const;
  // The screen as the program leaves it: light grey on black, empty.
  void ClearForExit();
  // The end of the start-up: the key schedule on the password of -p, then with -c or -d the
  // batch run, else the event loop until the quit command. The exit code.
  int RunToEnd();

  // The application's state by owner: what the command line set, the key and buffers of the
  // work at hand, the desktop's views, and the progress of the run under way.
  AppOptions& options() { return options_; }
  AppSession& session() { return session_; }
  AppViews& views() { return views_; }
  RunProgress& progress() { return progress_; }

 protected:
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds) override;
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds) override;

 private:
  void DoCommand(uint16_t command);
  // Reads a key if one is waiting; ESC ends the run.
  void ReadWaitingKey();
  // The runs with the main window's names and choices.
  RunOutcome EncipherCommand();
  RunOutcome DecipherCommand();
  int BatchRun();

  AppOptions options_;
  AppSession session_;
  AppViews views_;
  RunProgress progress_;
};

}  // namespace kelvo
