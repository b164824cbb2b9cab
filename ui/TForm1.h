#pragma once

#include "AlarmCheck.h"
#include "Form.h"

class TTimer;
class TMainMenu;
class TMenuItem;
class TLabel;

// The clock window, the main window: the time of day in large bold digits,
// refreshed by its timer, and the menu.
class TForm1 : public TForm, private IAlarmRinger {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr const char* LayoutResource = ":/layouts/Form1.json";

#include "ui/TForm1Binding.h"

private:
    void RestoreClockWindow() override;
    void MessageBeep(unsigned level) override;
    void Loaded() override;
    void WriteClockText();

    std::unique_ptr<AlarmCheck> alarmCheck_;
};

extern TForm1* Form1;
