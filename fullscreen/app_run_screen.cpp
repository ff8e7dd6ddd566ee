/*
 * Carries out what a run asks of its user and its progress bar, turning notices into modal boxes
 * and the buttons pressed into yes or no. A progress dialog lives from ShowProgress to
 * HideProgress; between them ProgressTo, NextReport and StopRequested follow wiping_, which
 * ShowProgress sets. Enciphering and deciphering go through the application's RunProgress, while
 * the wipe draws its own bar and reads the keyboard itself.
 */
#include "fullscreen/app_run_screen.h"

#include "fullscreen/batch_run.h"
#include "fullscreen/message_box.h"
#include "fullscreen/run_guards.h"
#include "fullscreen/stop_key.h"

namespace kelvo {
namespace {

// Where each progress dialog's bar starts: behind the dialog's first text, on screen row 14.
constexpr int kBarRow = 14;
constexpr int kEncipherBarColumn = 35;
constexpr int kDecipherBarColumn = 37;
constexpr int kDeleteBarColumn = 35;

}  // namespace

void AppRunScreen::Tell(RunNotice notice) { Show(MessageOf(notice)); }

void AppRunScreen::TellDisposalEnd(const DisposalEnd& end) { Show(DisposalMessage(end)); }

bool AppRunScreen::ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) {
  return Show(EnvironmentMessage(stored_code, own_code)) == cmOK;
}

bool AppRunScreen::ReadWithoutSignature() { return Show(SignatureMessage()) == cmOK; }

bool AppRunScreen::DeleteChangedOutput() { return Show(NotAuthenticMessage()) == cmYes; }

uint16_t AppRunScreen::Show(const RunMessage& message) {
  Note(BoxTextLine(message.text));
  if (!message.bounds) return MessageBox(message.text, message.flags);
  const BoxBounds& b = *message.bounds;
  return MessageBoxRect(Rect(b.left, b.top, b.right, b.bottom), message.text, message.flags);
}

void AppRunScreen::OpenErrorMessage(const std::string& name) {
  // The whole name: a script may name files in several directories.
  Note(std::string(kOpenErrorHeading) + " \"" + name + "\"");
  // Qualified, because the bare name would find this method again and recurse; the same holds for
  // the two checks below.
  kelvo::OpenErrorMessage(name);
}

bool AppRunScreen::ConfirmOverwrite(const std::string& target) {
  const bool overwrite = kelvo::ConfirmOverwrite(target) == cmOK;
  if (!overwrite) {
    // The text is split after \x81 because the b that follows is a hex digit and would be read as
    // part of the escape.
    Note(
        "Die Datei existiert bereits und wurde nicht \x81"
        "berschrieben : \"" +
        target + "\"");
  }
  return overwrite;
}

bool AppRunScreen::SameNameCheck(const std::string& source, const std::string& target) {
  const bool same = kelvo::SameNameCheck(source, target);
  if (same) Note(BoxTextLine(kSameNameText));
  return same;
}

void AppRunScreen::ShowProgress(ProgressDialogKind kind, int64_t length) {
  bar_row_ = kBarRow;
  wiping_ = kind == ProgressDialogKind::kDelete;
  switch (kind) {
    case ProgressDialogKind::kEncipher:
      progress_ = app_.views().EncipherProgressDialog.get();
      bar_column_ = kEncipherBarColumn;
      break;
    case ProgressDialogKind::kDecipher:
      progress_ = app_.views().DecipherProgressDialog.get();
      bar_column_ = kDecipherBarColumn;
      break;
    case ProgressDialogKind::kDelete:
      progress_ = app_.views().DeleteProgressDialog.get();
      bar_column_ = kDeleteBarColumn;
      break;
  }
  app_.progress().Start(bar_column_, bar_row_, length);
  app_.desktop().Insert(*progress_);
  app_.Redraw();
}

void AppRunScreen::ProgressTo(int64_t done) {
  // For the wipe, done counts bar cells, not payload bytes.
  if (wiping_) {
    DrawWipeBar(static_cast<int>(done));
    return;
  }
  app_.progress().ProgressCount = done;
  app_.ProgressStep();
}

int64_t AppRunScreen::NextReport(int64_t done) {
  // ProgressStep acts only past a cell mark or at a multiple of 1024, so a run may jump straight
  // to the next of these; the wipe reports every step.
  return wiping_ ? done + 1 : app_.NextProgressStep(done);
}

// AbortFlag is set from within ProgressStep, so outside the wipe no key is read here.
bool AppRunScreen::StopRequested() { return wiping_ ? StopKeyPressed() : app_.progress().AbortFlag; }

void AppRunScreen::DrawWipeBar(int cells) {
  // Redraws from the first cell each time and stops at the screen edge: 3 cells from column 35
  // fill 35, 36 and 37.
  for (int i = 0; i < cells && bar_column_ + i <= kScreenColumns; ++i) {
    app_.screen().At(bar_column_ + i, bar_row_) = Cell{' ', app_.progress().ConsoleAttribute};
  }
  app_.ShowScreen();
}

bool AppRunScreen::StopKeyPressed() {
  while (app_.input().KeyWaiting()) {
    if (StopsRun(app_.input().ReadKey())) return true;
  }
  return false;
}

void AppRunScreen::ShowStoredTarget(const std::string& target) {
  app_.views().DecipheredNameLine->SetText(target);
  app_.Redraw();
}

void AppRunScreen::Note(std::string line) {
  if (app_.options().Settings.CommandCount != 0) {
    app_.session().BatchNotes.push_back(std::move(line));
  }
}

void AppRunScreen::HideProgress() {
  // Nothing to do when no dialog was shown or it has already been removed.
  if (progress_ == nullptr) return;
  app_.desktop().Remove(*progress_);
  progress_ = nullptr;
  app_.Redraw();
}

}  // namespace kelvo
