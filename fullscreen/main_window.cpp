/*
 * Builds the main window and keeps its controls in step with the options and with the delete box.
 * BuildMainWindow must run first, since it sets the pointers through which the other two methods
 * reach the controls. PresetControls then copies the option variables into them, and
 * FollowDeleteBox puts the wipe mode buttons on the window or takes them off whenever the delete
 * box has changed. The window owns the controls added with Own, so the plain pointers to them hold
 * only as long as the window does.
 */
#include "fullscreen/app_views.h"
#include "fullscreen/commands.h"
#include "fullscreen/wipe_mode_buttons.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

// Drawn in a text one column wide, the four characters wrap to one per row and form a vertical
// arrow; Rect(9, 3, 10, 7) is 1 column by 4 rows.
constexpr char kDownArrows[] = "\x19\x19\x19\x19";  // one per row of a one-column text

}  // namespace

void AppViews::BuildMainWindow() {
  MainWindow = std::make_unique<Dialog>(Rect(1, 1, 77, 21), "  Kelvo! 2.1  ");
  Dialog& window = *MainWindow;
  window.closable = false;

  // One name line with its history button and label.
  auto name_line = [&window](int row, uint16_t help) -> InputLine& {
    // Own takes the object over and returns a reference to it, which the history button and the
    // labels use to find their line.
    InputLine& line =
        window.Own(std::make_unique<InputLine>(Rect(3, row, 35, row + 1), kLongestPath));
    line.help_ctx = help;
    window.Own(std::make_unique<History>(Rect(36, row, 39, row + 1), line, kNameHistory));
    return line;
  };
  auto button = [&window](const Rect& bounds, const char* title, uint16_t command,
                          uint16_t help) -> Button& {
    Button& made = window.Own(std::make_unique<Button>(bounds, title, command, false));
    made.help_ctx = help;
    return made;
  };
  auto check_box = [&window](int row, const char* text, uint16_t help) -> CheckBoxes& {
    CheckBoxes& box = window.Own(
        std::make_unique<CheckBoxes>(Rect(15, row, 59, row + 1), std::vector<std::string>{text}));
    box.help_ctx = help;
    return box;
  };

  OriginalNameLine = &name_line(2, hcOriginalName);
  window.Own(
      std::make_unique<Label>(Rect(40, 2, 70, 3), "-->  ~O~riginaldatei", *OriginalNameLine));
  window.Own(std::make_unique<StaticText>(Rect(9, 3, 10, 7), kDownArrows));
  EncipherButton = &button(Rect(11, 4, 30, 6), "~V~erschl\x81sseln", cmEncipher, hcEncipher);

  EncipheredNameLine = &name_line(7, hcEncipheredName);
  window.Own(std::make_unique<Label>(Rect(40, 7, 70, 8), "-->  ver~s~chl\x81sselte Datei",
                                     *EncipheredNameLine));
  window.Own(std::make_unique<StaticText>(Rect(9, 8, 10, 12), kDownArrows));
  DecipherButton = &button(Rect(11, 9, 30, 11), "~E~ntschl\x81sseln", cmDecipher, hcDecipher);

  DecipheredNameLine = &name_line(12, hcDecipheredName);
  // The literal is split after \xB3 because a hex escape takes in every hex digit that follows,
  // and the "e" of the next word is one. The same holds for \x81 before "berschreiben" below.
  window.Own(std::make_unique<Label>(Rect(40, 11, 74, 12),
                                     "    \xB3"
                                     "e~n~tschl\x81sselte Datei; wenn",
                                     *DecipheredNameLine));
  // Three labels refer to the same line, as the hint on the empty name runs over rows 11 to 13.
  window.Own(std::make_unique<Label>(Rect(40, 12, 74, 13), "--> \xB3leer = benutze Originalnamen",
                                     *DecipheredNameLine));
  window.Own(std::make_unique<Label>(Rect(40, 13, 74, 14), "    \xB3(in .klv-Datei gespeichert)",
                                     *DecipheredNameLine));

  HiSecBox = &check_box(16, "im Hochs~i~cherheitsmodus verschl\x81sseln", hcHiSecBox);
  DeleteBox = &check_box(17, "Ausgangsdatei nach Bearbeitung ~l~\x94schen", hcDeleteBox);
  PasswordButton = &button(Rect(25, 14, 45, 16), "~P~a\xE1wort setzen", cmSetPassword, hcPassword);

  // Built with the others, but on the window only while DeleteBox is ticked.
  WipeModeButtons = std::make_unique<RadioButtons>(
      Rect(3, 18, 73, 19), std::vector<std::string>{"n~u~r l\x94schen",
                                                    "mit ~0~ \x81"
                                                    "berschreiben",
                                                    "Siche~r~heitsl\x94schen"});
  WipeModeButtons->help_ctx = hcWipeMode;
}

void AppViews::PresetControls(const Options& settings) {
  OriginalNameLine->SetText(settings.OriginalName);
  EncipheredNameLine->SetText(settings.EncipheredName);
  DecipheredNameLine->SetText(settings.DecipheredName);
  // Without the delete option the buttons are preset to zero fill, not to the WipeModeOption
  // value, so this is the choice that shows when the box is ticked later.
  WipeModeButtons->value =
      WipeModeButtonValue(settings.DeleteOption ? settings.WipeModeOption : WipeMode::kZeroFill);
  // This only ticks the box and doesn't clear it, unlike the HiSec box, which is set either way.
  if (settings.DeleteOption) DeleteBox->value = 1;
  HiSecBox->value = settings.HiSecOption ? 1 : 0;
}

// Compares the box with the state seen last and acts only on a difference, so repeated calls
// neither insert the buttons twice nor remove them when they are absent. AppViews keeps ownership
// throughout, so the selected mode survives while the buttons are off the window.
void AppViews::FollowDeleteBox() {
  if (DeleteBox->value == LastDeleteState) return;
  if ((DeleteBox->value & 1) != 0) {
    MainWindow->Insert(*WipeModeButtons);
  } else {
    MainWindow->Remove(*WipeModeButtons);
  }
  LastDeleteState = static_cast<uint8_t>(DeleteBox->value);
}

}  // namespace kelvo
