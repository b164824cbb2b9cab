#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "app/ApplicationForm.h"
#include "core/AlarmCheck.h"

class TTimer;
class TMainMenu;
class TMenuItem;
class TLabel;

// The clock window, the main window: the time of day in large bold digits,
// refreshed by its timer, and the menu.
class TForm1 : public TApplicationForm, private IAlarmRinger {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr const char* LayoutResource = ":/layouts/Form1.json";

    // Told of every tick after the label has been written, with its text.
    using TickObserver = std::function<void(const TForm1& form, const QString& text)>;
    void SetTickObserver(TickObserver observer) { tickObserver_ = std::move(observer); }

#include "ui/TForm1Binding.h"

private:
    void RestoreClockWindow() override;
    void MessageBeep(unsigned level) override;
    void Loaded() override;
    void WriteClockText();

    std::unique_ptr<AlarmCheck> alarmCheck_;
    TickObserver tickObserver_;
};

extern TForm1* Form1;
