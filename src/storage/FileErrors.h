#pragma once

#include <QFileDevice>
#include <QString>

// The reasons of a failed read or write, in Spanish, as the messages show them.
// They are told from the error code of the failing call, never from the
// system's text of it (which follows the desktop's language).

// The reason for an errno value; 0 when the failing call left none gives the
// general reason of `kind` (a read, a write, an open that failed).
QString fileErrorReason(int code, QFileDevice::FileError kind = QFileDevice::UnspecifiedError);
// The reason of `file`'s last failure: `code` is the errno taken right after
// the failing call (set errno to 0 before it), else 0.
QString fileErrorReason(const QFileDevice &file, int code);
// The same, for an errno value alone.
QString systemErrorReason(int code);
