#pragma once

// Printing to a PDF file without a printer: the printout's pages on A4 in its
// orientation, the job title as the document's title. The file is written
// whole or not at all.

#include "printing/PageSink.h"

#include <functional>

namespace printing {

// `progress` (may be empty) is told each page drawn and may answer false to
// stop; the file is then not written. False and `error` when the file can't
// be written or the work was stopped.
bool printToPdf(const Printout &printout, const QString &fileName, QString *error = nullptr,
                int first = 0, int last = -1, const std::function<bool(int done, int total)> &progress = {});

// The same into memory (for tests and for callers that write elsewhere).
QByteArray printToPdfBytes(const Printout &printout, int first = 0, int last = -1,
                           const std::function<bool(int done, int total)> &progress = {}, bool *stopped = nullptr);

} // namespace printing
