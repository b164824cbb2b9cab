#pragma once

#include <QString>

// Throws EReadError("Error reading <component>.<property>: <message>"), the one
// form of every fault found while a layout loads.
[[noreturn]] void FailReading(const QString& component, const QString& property, const QString& message);
