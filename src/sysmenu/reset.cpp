// The system menu's reset.
#include "sysmenu/reset.h"

#include "sysmenu/system_menu.h"

void ResetSysmenuForPass() {
  systemMenu.settings = MenuSettings{};
  systemMenu.entries.clear();
}
