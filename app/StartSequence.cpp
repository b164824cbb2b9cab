/*
 * Carries the program from an empty application object to its exit code. The caller's hook runs
 * first, then the window factories in order, and after them the main window is shown and the loop
 * runs. The global Application pointer is set throughout, so factories and handlers can use it. A
 * factory that throws ends the sequence with the fatal code before the loop starts.
 */
#include "app/StartSequence.h"

#include <QApplication>
#include <exception>
#include <new>
#include <typeinfo>

#include "app/FatalError.h"
#include "app/Form.h"
#include "platform/Errors.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/services/IMessageBox.h"

namespace {

// Sets the program-wide application object for as long as it lives.
class ApplicationScope {
public:
    explicit ApplicationScope(TApplication& app) { Application = &app; }
    ~ApplicationScope() { Application = nullptr; }
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;
};

// Runs the window factories; returns the fatal exit code, or 0 when all loaded.
int CreateForms(TApplication& app, IMessageBox& box, const std::vector<FormFactory>& forms) {
    try {
        // The first throw leaves the loop, so later factories do not run.
        for (const FormFactory& create : forms) create(app);
        return 0;
    } catch (const Exception& e) {
        return ShowFatalError(box, e);
    } catch (const std::bad_alloc&) {
        return ShowFatalError(box, "EOutOfMemory", "Out of memory", nullptr);
    } catch (const std::exception& e) {
        return ShowFatalError(box, typeid(e).name(), e.what(), nullptr);
    } catch (...) {
        return ShowFatalError(box, "Exception", "Unknown error", nullptr);
    }
}

}  // namespace

int StartSequence(const Services& services, const std::vector<FormFactory>& forms,
                  const std::function<void(TApplication&)>& runLoop,
                  const std::function<void(TApplication&)>& install) {
    TApplication app(services);
    // Declared after app and so destroyed before it: the global pointer is null again by the time
    // app's destructor runs.
    ApplicationScope scope(app);
    RegisterStandardComponents(app.Components());
    // Dialogs are hidden, never destroyed: only the main window ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    if (install)
        install(app);

    app.SetTitle("Wekkary");
    app.SetHelpFileName("wekkary.hlp");
    if (const int fatal = CreateForms(app, services.messageBox, forms); fatal != 0)
        return fatal;
    // Without a main form the loop still runs, with nothing shown here.
    if (TForm* main = app.MainForm())
        main->Show();
    if (runLoop)
        runLoop(app);
    else
        app.Run();
    // Runs after the loop has returned, while Application still points to app.
    app.DestroyForms();
    return 0;
}
