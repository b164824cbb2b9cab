#pragma once

#include <QObject>

// One entry of a form's handler table: the name the layout's events use and
// the form's member function that handles them. The tables are written from
// the layouts at build time (cmake/LayoutBinding.cmake).
template <class Form>
struct HandlerBinding {
    const char* name;
    void (Form::*method)(QObject* sender);
};
