#include "RegisterStandardComponents.h"

#include "ComponentRegistry.h"
#include "TBevel.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPanel.h"
#include "TTimer.h"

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
