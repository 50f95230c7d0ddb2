#pragma once

#include <QString>

class QFileDevice;

// The reasons of a failed read or write, in Spanish, as the messages show them.

// The reason of a failed read or write of `file`, in Spanish when it is a usual one.
QString fileErrorReason(const QFileDevice &file);
// The same, in Spanish where we know it, for an errno value.
QString systemErrorReason(int code);
// `code`: the errno of the failing call when it was caught (Qt does not always
// keep it: a failed flush says "Unknown error"), else 0; `text`: Qt's error text.
QString fileErrorReason(int code, const QString &text);
