#pragma once

#include <QString>

#include "ApplicationForm.h"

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

    TPanel* Panel1 = nullptr;
    TBitBtn* OKButton = nullptr;
    TImage* ProgramIcon = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TLabel* Copyright = nullptr;
    TLabel* Comments = nullptr;

    void FormCreate(QObject* sender);
    void OKButtonClick(QObject* sender);

private:
    void Loaded() override;
};

extern TAboutBox* AboutBox;
