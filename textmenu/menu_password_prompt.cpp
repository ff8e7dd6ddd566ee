#include "platform/os/secret.h"
#include "textmenu/menu_run_support.h"
#include "textmenu/menu_runs.h"

namespace kelvo {

std::optional<CipherKey> MenuPasswordPrompt(MenuContext& menu) {
  Console& console = menu.console;
  console.GotoXY(15, 12);
  console.TextColor(kLightRed);
  console.Write(menu.messages().MsgPassword);
  console.TextColor(kWhite);
  // The password lives only until its key is scheduled.
  const Secret password(console.ReadMaskedLine());
  if (password.empty()) return std::nullopt;
  std::optional<CipherKey> key =
      CipherKey::Schedule(menu.variant.environment, {password.data(), password.size()});
  if (!key) ShowRunFailure(console, kOwnFailureColumn, menu.messages().MsgPasswordRefused);
  return key;
}

}  // namespace kelvo
