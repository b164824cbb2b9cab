#pragma once

#include "app/Form.h"

class TApplication;

// A window of the program itself, made by TApplication::CreateForm: its owner
// is the application object, whose services, settings and help it uses.
class TApplicationForm : public TForm {
public:
    using TForm::TForm;

    // Creates the form as TForm::Create does, with the application as its host.
    void Create(TApplication& application, const QString& layoutResource);

    // The application holding the form; null until Create.
    TApplication* Owner() const { return application_; }

private:
    TApplication* application_ = nullptr;
};
