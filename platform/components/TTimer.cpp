/*
 * Keeps at most one system timer in step with three properties. Each setter stores its value and
 * calls UpdateTimer, which drops the held timer and asks the service for another only if the
 * conditions allow one. During loading, Enabled and Interval are set while no handler is bound, so
 * neither requests a timer; binding the handler last does.
 */
#include "platform/components/TTimer.h"

#include <QWidget>
#include <memory>

#include "platform/Errors.h"
#include "platform/components/ITimerService.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

TTimer::TTimer(ITimerService* service, QObject* parent) : QObject(parent), service_(service) {}

// Defined here because the header only forward-declares ISystemTimer, and unique_ptr needs the
// complete type to delete it.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(std::uint16_t interval) {
    if (interval == interval_)
        return;
    interval_ = interval;
    UpdateTimer();
}

// Handlers cannot be compared, so even rebinding the same one restarts the interval.
void TTimer::SetOnTimer(std::function<void(QObject*)> onTimer) {
    onTimer_ = std::move(onTimer);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Released before the new request: if that throws, no timer is held, though the property keeps
    // its new value.
    systemTimer_.reset();
    if (!enabled_ || interval_ == 0 || !onTimer_)
        return;
    if (!service_)
        throw EOutOfResources("Not enough timers available");
    systemTimer_ = service_->Create(interval_, [this] {
        // A copy: the handler may replace the timer's own handler while it runs.
        auto onTimer = onTimer_;
        if (onTimer)
            onTimer(this);
    });
}

void RegisterTTimer(ComponentRegistry& registry) {
    registry.Add("TTimer", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        QObject* owner = context.form ? static_cast<QObject*>(context.form) : context.parent;
        auto timer = std::make_unique<TTimer>(context.timers, owner);
        reader.DesignPosition();
        if (auto enabled = reader.Bool("Enabled"))
            timer->SetEnabled(*enabled);
        if (auto interval = reader.Int("Interval")) {
            // Checked before narrowing, where 65536 would become 0 and mean no timer.
            if (*interval < 0 || *interval > 0xFFFF)
                reader.Fail("Interval", kInvalidPropertyValue);
            timer->SetInterval(static_cast<std::uint16_t>(*interval));
        }
        Handler onTimer = reader.Event("OnTimer");
        if (!onTimer)
            return timer.release();
        // The system timer is asked for only once the node has passed its checks.
        reader.OnceRead([&reader, timer = timer.get(), onTimer] {
            try {
                timer->SetOnTimer(onTimer);
            } catch (const EOutOfResources& error) {
                reader.Fail("OnTimer", QString::fromStdString(error.Message()));
            }
        });
        return timer.release();
    });
}
