#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class UserPrompts;

// The headless part of the bank web import dialog (BankWebImportDialog): the bank's
// address is opened only as an absolute http or https address, and the file
// the user downloaded is only handed to an importer, never opened otherwise.

// The address to open for the text of the web address field: an absolute
// http or https URL with a host. A bare host name ("www.mibanco.es") is taken
// as http. Anything else (file paths, file:, javascript:, other schemes,
// blanks or control characters inside) gives nullopt.
std::optional<QUrl> bankWebUrl(const QString &text);

// SBConnect: an empty address warns "Por favor, indique la dirección de su
// banco en los parámetros de la cuenta"; an address that is not a web address
// warns too; otherwise `open` is called with the URL. True when opened.
bool connectToBankSite(UserPrompts &prompts, const QString &text, const std::function<bool(const QUrl &)> &open);

// The bank web site as the account record keeps it (at most 120 characters).
QString bankSiteForAccount(const QString &text);

// The entries of the format list.
enum class WebImportFormat { None = -1, Delimited = 0, Aeb43 = 1, Ofx = 2, Qif = 3 };

// The entry preselected for a chosen file, by its extension in lower case:
// ".n43", ".c43" and ".q43" select "AEB 43"; ".ofx" and ".qfx" "OFX";
// ".qif" "QIF"; every other extension (".csv", ".txt" among them) selects
// "Texto delimitado/CSV".
WebImportFormat webImportFormatForFile(const QString &path);

// buttonOK: the validation error for an empty file name (empty when none),
// shown under webImportValidationTitle().
QString webImportFileError(const QString &fileName);
// buttonOK: the validation error when no format that can be imported is
// chosen (empty when one is): the dialog then stays open, nothing is
// imported without a word.
QString webImportFormatError(bool formatChosen);
QString webImportValidationTitle();
// What the command says when the chosen format has no import after all.
QString webImportUnavailableFormatMessage();
