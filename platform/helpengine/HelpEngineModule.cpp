/*
 * Creates the help engine; returns null without a message box or when allocation fails.
 */
#include "platform/services/HelpEngineModule.h"

#include <new>

#include "platform/helpengine/QtHelpEngine.h"

extern "C" IHelpEngine* wekkary_make_help_engine(IMessageBox* messages) {
    if (!messages)
        return nullptr;
    return new (std::nothrow) QtHelpEngine(*messages);
}
