/*
 * Records the owning application before TForm::Create, whose creation handler may already need it.
 */
#include "app/ApplicationForm.h"

#include "app/Application.h"

void TApplicationForm::Create(TApplication& application, const QString& layoutResource) {
    application_ = &application;
    TForm::Create(application, layoutResource);
}
