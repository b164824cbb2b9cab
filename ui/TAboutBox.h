#pragma once

#include "Form.h"

// The About box: product name, version and maker.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static constexpr const char* LayoutResource = ":/layouts/AboutBox.json";
};

extern TAboutBox* AboutBox;
