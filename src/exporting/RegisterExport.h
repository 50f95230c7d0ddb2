#pragma once

#include "model/Account.h"
#include "exporting/ExportWriter.h"
#include "exporting/ExportPeriod.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The register exports: the operations of the open account written as
// delimited text, QIF, an HTML table, and XML with its viewer page. The cells
// are the register's: values as stored, the running balance as shown
// ("%.2m", with the currency symbol), in the register's order.

using ExportOperations = QList<const Operation *>;

struct ExportSelection
{
    bool ok = true;
    QString error;                 // when not ok: why the export cannot be written
    ExportOperations operations;
};

// The operations to write, in list order: all of them (the register exports
// pass no `shown`: its filter does not apply), or those `shown` accepts; with
// a period, only those dated in it.
// With a period, an operation whose date cannot be read stops the export.
ExportSelection selectOperationsForExport(const OperationList &operations, const ExportPeriod &period,
                                           const std::function<bool(const Operation &)> &shown = {});

// The account's name in the exports: the file name without folder and extension.
QString accountNameForExport(const QString &accountFile);

// The ten cells of an operation: date, type, payee, category, subcategory,
// note, debit, credit, reconciliation mark, running balance.
QStringList registerExportCells(const Operation &op, const QString &currencySymbol);
QStringList registerDelimitedHeader();

// Delimited text: the optional header line, then one line an operation.
QByteArray registerDelimitedText(const ExportOperations &ops, const QString &separator, bool withHeader,
                                 const QString &currencySymbol);

// QIF: "!Type:Bank", then per operation D date, P type, N payee, L category,
// M note, T-debit or T credit, "^". Line breaks inside a value become blanks.
QStringList registerQifLines(const ExportOperations &ops);

// The HTML page of the register (the account's name as title and heading,
// a "Generado por" line dated `today`).
QStringList registerHtmlLines(const ExportOperations &ops, const QString &accountName, const QDate &today,
                              const QString &currencySymbol);

// The XML data file: COMPTEDATA, one RECORDCOMPTE an operation.
QStringList registerXmlLines(const ExportOperations &ops, const QString &currencySymbol);
// The columns of its viewer page.
QList<XmlViewerColumn> registerXmlViewerColumns();
