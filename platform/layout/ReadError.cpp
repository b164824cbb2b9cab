/*
 * Joins the three parts as Qt strings, then throws them as one std::string.
 */
#include "platform/layout/ReadError.h"

#include "platform/Errors.h"

void FailReading(const QString& component, const QString& property, const QString& message) {
    throw EReadError(("Error reading " + component + "." + property + ": " + message).toStdString());
}
