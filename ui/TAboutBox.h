#pragma once

#include <QString>

#include "app/ApplicationForm.h"

class TPanel;
class TBitBtn;
class TImage;
class TLabel;

// The About box: the program's icon, product name, version, the maker's
// copyright notice and the maker's name, on a panel, with one OK button.
// Modeless; created hidden at start-up and only shown and hidden afterwards.
class TAboutBox : public TApplicationForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    static constexpr const char* LayoutResource = ":/layouts/AboutBox.json";
    // The maker's notice that replaces the layout's placeholder "Copyright".
    static QString CopyrightNotice();

#include "ui/TAboutBoxBinding.h"

private:
    void Loaded() override;
};

extern TAboutBox* AboutBox;
