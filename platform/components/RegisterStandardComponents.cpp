/*
 * Fills the registry passed in by handing it to one Register function per component kind. A new
 * kind becomes known to the loader through one more include and one more call here; nothing is
 * kept between calls, and the registry stays the caller's.
 */
#include "platform/components/RegisterStandardComponents.h"

#include "platform/components/TBevel.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/components/TImage.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMainMenu.h"
#include "platform/components/TMenuItem.h"
#include "platform/components/TPanel.h"
#include "platform/components/TTimer.h"
#include "platform/layout/ComponentRegistry.h"

// One line per component kind; each kind's file pair provides its Register function.
void RegisterStandardComponents(ComponentRegistry& registry) {
    RegisterTLabel(registry);
    RegisterTMainMenu(registry);
    RegisterTMenuItem(registry);
    RegisterTTimer(registry);
    RegisterTPanel(registry);
    RegisterTImage(registry);
    RegisterTEdit(registry);
    RegisterTBitBtn(registry);
    RegisterTButton(registry);
    RegisterTBevel(registry);
}
