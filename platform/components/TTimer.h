#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

class ComponentRegistry;
class ISystemTimer;
class ITimerService;

// The timer component: no place on screen. While Enabled, with a non-zero
// Interval and an OnTimer handler, it holds one system timer from the timer
// service and runs the handler on each tick with itself as sender. Changing a
// property gives up the system timer and asks for a new one.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(ITimerService* service, QObject* parent = nullptr);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    std::uint16_t Interval() const { return interval_; }
    bool Running() const { return systemTimer_ != nullptr; }
    // Each of these may throw EOutOfResources when the system refuses a timer.
    void SetEnabled(bool enabled);
    void SetInterval(std::uint16_t interval);
    void SetOnTimer(std::function<void(QObject*)> onTimer);

private:
    void UpdateTimer();

    ITimerService* service_;
    bool enabled_ = true;
    std::uint16_t interval_ = 1000;
    std::function<void(QObject*)> onTimer_;
    std::unique_ptr<ISystemTimer> systemTimer_;
};

// Adds the kind "TTimer" to the layout loader.
void RegisterTTimer(ComponentRegistry& registry);
