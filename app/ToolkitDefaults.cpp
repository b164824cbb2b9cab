#include "app/ToolkitDefaults.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

void SetUnlessSet(const char* name, const QByteArray& value) {
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

}  // namespace

void ApplyToolkitDefaults() {
    // X shared-memory images make every repaint wait for a completion event,
    // which wakes the event-queue thread and then the main thread twice a
    // second more than the tick. The windows are small: plain PutImage costs
    // less.
    SetUnlessSet("QT_XCB_NO_MITSHM", "1");
}
