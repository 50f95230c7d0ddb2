/*
 * Translates the stored MainSettings into the fields the user edits and back, checks those fields,
 * and carries files over when the data folder changes. After readOptionFields, checkOptionFields
 * and folderChoiceRefusal report what can't be accepted; appliedOptions then builds a new settings
 * record without writing it, while storeImmediateOptions writes the sound file and the password to
 * the configuration at once. Numeric limits are applied in both directions, so neither a stored
 * value nor an edited one gets through out of range. For a folder change, copyDataFolderFiles
 * copies without replacing and returns a report that dataFolderChangeText turns into the message.
 */
#include "session/ProgramOptions.h"

#include "accounts/AccountFiles.h"
#include "storage/AtomicFile.h"
#include "storage/ProgramPassword.h"
#include "storage/Settings.h"
#include "model/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

// The sound file and the password state are passed in because they are not taken from MainSettings
// here; readOptionFields supplies both from the configuration.
ProgramOptionFields optionFieldsOf(const MainSettings &o, const QString &wavFile, bool passwordSet)
{
    ProgramOptionFields f;
    f.ShowBalances = o.ShowBalances;
    // A format outside the offered choices shows as empty; appliedOptions ignores an empty choice
    // and so keeps the stored format.
    f.ShortDate = shortDateChoices().contains(o.ShortDate) ? o.ShortDate : QString();
    f.ModifAlert = o.Ok_ModifAlert;
    f.CompletList = o.Ok_CompletList;
    f.NoteValue = qBound(0, o.NoteValue, 90);
    f.ConfirmExit = o.ConfirmExit;
    f.IdPrec = qBound(0, o.IdPrec, 16);
    f.HideZero = o.Ok_AfficheCat;
    f.GroupData = o.ChartsGroupData;
    f.GroupDataPercent = qBound(0, o.ChartsGroupDataPercent, 100);
    f.WelcomeScreen = o.WelcomeScreen;

    f.DataPath = QDir::toNativeSeparators(o.DataPath);
    // A backup folder that is not an existing directory is dropped. AutoSave is derived from the
    // result, so it goes off as well.
    f.SavePath = !o.SavePath.isEmpty() && QFileInfo(o.SavePath).isDir() ? o.SavePath : QString();
    f.AutoSave = !f.SavePath.isEmpty();
    f.SimulationPath = o.SimulationPath;
    f.StatementFolder = o.StatementFolder;

    f.WavFile = wavFile;
    f.Sounds = o.Ok_Wave;

    // Out of range falls back to 46, not to the nearest limit: 120 gives 46, not 100.
    // appliedOptions uses the same rule.
    f.HLine = o.HLine >= 40 && o.HLine <= 100 ? o.HLine : 46;
    f.ColorImp = o.ColorImp;
    f.ColorPair = o.ColorPair;
    f.ColorSelect = o.ColorSelect;
    f.ColorFontSelect = o.ColorFontSelect;
    f.ColorGradientStart = o.ColorGradientStart;
    f.ColorGradientEnd = o.ColorGradientEnd;
    f.Gradient = o.GradianGraph;
    f.Lines = o.Ok_Line;

    f.PasswordSet = passwordSet;
    // Starts equal to PasswordSet, because storeImmediateOptions takes an unset Protect as the
    // order to remove the password. Fields accepted unchanged therefore leave it in place.
    f.Protect = passwordSet;

    f.Concepts = conceptRowsOf(o.N43c);
    return f;
}

ProgramOptionFields readOptionFields(Settings &config, const MainSettings &options)
{
    // The same key is written by storeImmediateOptions; the two must stay in step.
    return optionFieldsOf(options, config.readValueDef(QStringLiteral("WavFile"), QString()).toString(),
                          programPasswordIsSet(config));
}

// Touches only the fields named here; folders, sounds, password, chart grouping and concepts keep
// what the user has entered.
void setGeneralDefaults(ProgramOptionFields &f)
{
    f.ShowBalances = true;
    f.ModifAlert = true;
    f.CompletList = true;
    f.ConfirmExit = true;
    f.WelcomeScreen = true;
    f.ShortDate = kDefaultShortDate;
    f.NoteValue = 31;
    f.IdPrec = 7;
}

void setAppearanceDefaults(ProgramOptionFields &f)
{
    f.ColorImp = qint32(0xF7F2EE);
    f.ColorPair = kClWindow;
    f.ColorSelect = qint32(0xAD806B);
    f.ColorFontSelect = kClHighlightText;
    f.ColorGradientStart = qint32(0xF0CAA6);
    f.ColorGradientEnd = qint32(0xF4EDEA);
    f.Gradient = true;
    f.Lines = true;
    // Same value as the fallback in optionFieldsOf and appliedOptions; change the three together.
    f.HLine = 46;
}

QList<ConceptRow> conceptRowsOf(const QStringList &lines)
{
    QList<ConceptRow> rows;
    for (const QString &line : lines) {
        // Only the first '=' separates, so the text may contain more: "05=a=b" gives code "05" and
        // text "a=b". Without any '=' the whole line is the code and the text is empty. Rows with
        // a blank code are dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        ConceptRow r;
        r.code = (eq < 0 ? line : line.left(eq)).trimmed();
        r.text = eq < 0 ? QString() : line.mid(eq + 1);
        if (!r.code.isEmpty())
            rows.append(r);
    }
    return rows;
}

// The reverse of conceptRowsOf. It relies on codes without '=', which checkOptionFields enforces;
// otherwise part of the code would be read back as text.
QStringList conceptLinesOf(const QList<ConceptRow> &rows)
{
    QStringList lines;
    for (const ConceptRow &r : rows) {
        const QString code = r.code.trimmed();
        if (code.isEmpty())
            continue;
        QString text = r.text;
        // Each row must stay a single line, so line breaks become spaces; a "\r\n" pair leaves
        // two.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(code + QLatin1Char('=') + text);
    }
    return lines;
}

// Gathers the faults of the different fields instead of stopping at the first one. An empty list
// means the fields can be applied.
QList<OptionFault> checkOptionFields(const ProgramOptionFields &f, const QString &currentDataPath)
{
    QList<OptionFault> faults;
    // A blank Password1 means no new password, and storeImmediateOptions then writes none.
    // Trimming only serves the blank test: the comparison is exact, so "abc" and "abc " differ.
    if (f.Protect && !f.Password1.trimmed().isEmpty()) {
        if (f.Password2.trimmed().isEmpty())
            faults.append({OptionFault::PasswordConfirm,
                           QStringLiteral("La contraseña de confirmación no ha sido introducida")});
        else if (f.Password2 != f.Password1)
            faults.append({OptionFault::PasswordConfirm, QStringLiteral("La contraseña de confirmación no es válida")});
    }
    const QString data = f.DataPath.trimmed();
    // An unchanged folder is not tested again, so a folder that is momentarily not writable does
    // not block changes to other options. An emptied field still gets here, because sameFolder is
    // false for blank paths.
    if (!sameFolder(data, currentDataPath)) {
        const QString problem = dataFolderProblem(data);
        if (!problem.isEmpty())
            faults.append({OptionFault::DataFolder, problem});
    }
    if (f.AutoSave && sameFolder(data, f.SavePath))
        faults.append({OptionFault::DataFolder,
                       QStringLiteral("La carpeta de trabajo debe ser diferente de la carpeta de copia de seguridad.")});
    for (const ConceptRow &r : f.Concepts)
        if (r.code.contains(QLatin1Char('='))) {
            faults.append({OptionFault::Concepts,
                           QStringLiteral("El código de concepto \"%1\" no puede contener \"=\"").arg(r.code)});
            // One bad code is enough; further ones would repeat the same kind of fault.
            break;
        }
    return faults;
}

bool isWritableFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable())
        return false;
    // Permission flags don't tell everything, a read-only mount for example, so a file is really
    // created. QTemporaryFile fills in the X's with a unique name and removes the file when it
    // goes out of scope.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".talvera-XXXXXX")));
    return probe.open();
}

// Returns the message to show, or an empty string when the folder can be used. Nothing is created
// here: a folder that does not exist yet is accepted if its direct parent exists and can be
// written to.
QString dataFolderProblem(const QString &path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("Indique la carpeta de trabajo.");
    if (!QDir::isAbsolutePath(p))
        return QStringLiteral("Indique la ruta completa de la carpeta de trabajo (%1).").arg(p);
    const QString clean = QDir::cleanPath(p);
    const QFileInfo info(clean);
    if (info.exists() && !info.isDir())
        return QStringLiteral("No se puede usar %1 como carpeta de trabajo: es un archivo, no una carpeta.").arg(clean);
    if (info.isDir()) {
        if (!isWritableFolder(clean))
            return QStringLiteral("No se puede usar %1 como carpeta de trabajo: no se puede escribir en ella.").arg(clean);
        return QString();
    }
    // Only one missing level is allowed: with /data present, /data/new passes but /data/new/sub is
    // refused.
    const QString parent = QFileInfo(clean).absolutePath();
    if (!QFileInfo(parent).isDir())
        return QStringLiteral("No se puede crear la carpeta de trabajo %1: la carpeta %2 no existe.").arg(clean, parent);
    // Both paths go in through one arg call, so a "%2" inside the first path is not mistaken for a
    // place marker.
    if (!isWritableFolder(parent))
        return QStringLiteral("No se puede crear la carpeta de trabajo %1: no se puede escribir en la carpeta %2.")
            .arg(clean, parent);
    return QString();
}

bool sameFolder(const QString &a, const QString &b)
{
    // A blank path equals nothing, not even another blank one, so an unset backup folder never
    // counts as a clash.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    const auto norm = [](const QString &p) {
        const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(p.trimmed()));
        // The canonical path resolves symbolic links but is empty for a path that does not exist;
        // then the cleaned text is compared. "/data/a/../b/" is cleaned to "/data/b".
        const QString canonical = QFileInfo(clean).canonicalFilePath();
        return canonical.isEmpty() ? clean : canonical;
    };
    return norm(a) == norm(b);
}

// Returns the reason for refusing the chosen folder, or an empty string. The data, simulation and
// statement folders are compared only with the backup folder, so they may coincide with one
// another.
QString folderChoiceRefusal(OptionFolder which, const QString &chosen, const ProgramOptionFields &f)
{
    switch (which) {
    case OptionFolder::Data:
        if (sameFolder(chosen, f.SavePath))
            return QStringLiteral("La carpeta de trabajo debe ser diferente de la carpeta de copia de seguridad.");
        break;
    case OptionFolder::Simulation:
        if (sameFolder(chosen, f.SavePath))
            return QStringLiteral(
                "La carpeta de copia de simulaciones debe ser diferente de la carpeta de copia de seguridad.");
        break;
    case OptionFolder::Statement:
        if (sameFolder(chosen, f.SavePath))
            return QStringLiteral(
                "La carpeta de copia de extractos de cuenta debe ser diferente de la carpeta de copia de seguridad.");
        break;
    // The mirror of the cases above: a new backup folder has to differ from all three others,
    // whichever was chosen first.
    case OptionFolder::Backup:
        if (sameFolder(chosen, f.DataPath))
            return QStringLiteral("La carpeta de copia de seguridad debe ser diferente de la carpeta de trabajo.");
        if (sameFolder(chosen, f.SimulationPath))
            return QStringLiteral(
                "La carpeta de copia de seguridad debe ser diferente de la copia de seguridad de simulaciones.");
        if (sameFolder(chosen, f.StatementFolder))
            return QStringLiteral(
                "La carpeta de copia de seguridad debe ser diferente de la carpeta de copia de extractos de cuenta.");
        break;
    }
    return QString();
}

MainSettings appliedOptions(const MainSettings &current, const ProgramOptionFields &f)
{
    // Starting from a copy keeps the settings that have no field here.
    MainSettings o = current;
    const QString data = QDir::cleanPath(QDir::fromNativeSeparators(f.DataPath.trimmed()));
    // An empty path or one that comes down to "." would not name a definite folder, so the current
    // one stays.
    if (!data.isEmpty() && data != QLatin1String("."))
        o.DataPath = data;
    // An empty SavePath is how switched-off automatic backup is stored; optionFieldsOf derives
    // AutoSave from it again.
    o.SavePath = f.AutoSave ? QDir::cleanPath(QDir::fromNativeSeparators(f.SavePath.trimmed())) : QString();
    if (o.SavePath == QLatin1String("."))
        o.SavePath.clear();
    o.SimulationPath = f.SimulationPath;
    o.StatementFolder = f.StatementFolder;
    o.ShowBalances = f.ShowBalances;
    o.Ok_ModifAlert = f.ModifAlert;
    o.Ok_CompletList = f.CompletList;
    o.Ok_AfficheCat = f.HideZero;
    o.ConfirmExit = f.ConfirmExit;
    o.WelcomeScreen = f.WelcomeScreen;
    o.ChartsGroupData = f.GroupData;
    // Out of range gives 5, not the nearest limit: 120 becomes 5.
    o.ChartsGroupDataPercent = f.GroupDataPercent >= 0 && f.GroupDataPercent <= 100 ? f.GroupDataPercent : 5;
    o.NoteValue = qBound(0, f.NoteValue, 90);
    if (shortDateChoices().contains(f.ShortDate))
        o.ShortDate = f.ShortDate;
    o.Ok_Wave = f.Sounds;
    o.WavFile = f.WavFile;
    o.HLine = f.HLine >= 40 && f.HLine <= 100 ? f.HLine : 46;
    // The two sides differ: 20 is cut to 16, while -1 goes to 7, the value set by
    // setGeneralDefaults.
    o.IdPrec = f.IdPrec > 16 ? 16 : (f.IdPrec < 0 ? 7 : f.IdPrec);
    o.ColorImp = f.ColorImp;
    o.ColorPair = f.ColorPair;
    o.ColorSelect = f.ColorSelect;
    o.ColorFontSelect = f.ColorFontSelect;
    o.ColorGradientStart = f.ColorGradientStart;
    o.ColorGradientEnd = f.ColorGradientEnd;
    o.GradianGraph = f.Gradient;
    o.Ok_Line = f.Lines;
    o.N43c = conceptLinesOf(f.Concepts);
    return o;
}

// Writes to the configuration directly. A failed step does not stop the next one; the result is
// true only if each write that was attempted succeeded.
bool storeImmediateOptions(Settings &config, const ProgramOptionFields &f, PasswordHashCost cost)
{
    bool ok = config.writeValue(QStringLiteral("WavFile"), f.WavFile);
    if (!f.Protect) {
        if (programPasswordIsSet(config))
            ok = clearProgramPassword(config) && ok;
    } else if (!f.Password1.trimmed().isEmpty()) {
        ok = setProgramPassword(config, f.Password1, cost) && ok;
    }
    return ok;
}

// ---- A change of data folder ---------------------------------------------------------

namespace {

// Copies the files directly inside `from`, without going into subfolders. `copied` points to the
// counter in `report` for this kind of file. A missing source folder is normal and not reported as
// a failure.
void copyMissingFiles(const QString &from, const QString &to, int *copied, DataFolderCopy &report)
{
    const QDir source(from);
    if (!source.exists())
        return;
    if (!QDir().mkpath(to)) {
        report.failures.append(QStringLiteral("%1: no se puede crear la carpeta").arg(to));
        return;
    }
    const QFileInfoList files = source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        // isFile() follows links, so a link to a file needs its own test to be left out.
        if (file.isSymLink() || !file.isFile())
            continue;
        const QString target = QDir(to).filePath(file.fileName());
        // exists() is false for a link whose target is gone; the second test catches it, so such a
        // link is kept and not written through.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            ++report.kept;
            continue;
        }
        // Our own copy: QFile::copy gives a misleading reason when the target
        // can't be written (its fallback through the temporary folder).
        QString error;
        // A failed file is noted with its reason and the loop goes on with the rest.
        if (copyFileStream(file.absoluteFilePath(), target, &error))
            ++*copied;
        else
            report.failures.append(QStringLiteral("%1: %2").arg(file.fileName(), error));
    }
}

} // namespace

DataFolderCopy copyDataFolderFiles(const QString &oldFolder, const QString &newFolder, bool withNotes)
{
    DataFolderCopy report;
    // With the same folder on both sides there is nothing to carry over, and the report stays
    // empty.
    if (sameFolder(oldFolder, newFolder))
        return report;
    const QDir from(oldFolder);
    const QDir to(newFolder);
    copyMissingFiles(from.filePath(QStringLiteral("Adjuntos")), to.filePath(QStringLiteral("Adjuntos")),
                     &report.attachments, report);
    if (withNotes)
        copyMissingFiles(from.filePath(QStringLiteral("Notas")), to.filePath(QStringLiteral("Notas")), &report.notes,
                         report);
    const QString groups = groupFilePath(oldFolder);
    const QString newGroups = groupFilePath(newFolder);
    // A group list already in the new folder is left as it is, and report.groups stays false.
    if (QFileInfo(groups).isFile() && !QFileInfo::exists(newGroups)) {
        QString error;
        if (copyFileStream(groups, newGroups, &error))
            report.groups = true;
        else
            report.failures.append(QStringLiteral("%1: %2").arg(kGroupFileName, error));
    }
    return report;
}

int accountFileCount(const QString &folder)
{
    // Counts files only, not folders with a matching name; a folder that does not exist gives 0.
    return int(QDir(folder).entryList({QStringLiteral("*.qzf")}, QDir::Files).size());
}

QString dataFolderChangeText(const QString &oldFolder, const QString &newFolder, const DataFolderCopy &copy,
                             int accountsLeft, bool sharedFileLoaded)
{
    // Each entry is one paragraph of the message, and the optional ones are added only when they
    // have something to tell.
    QStringList parts;
    parts << QStringLiteral("La carpeta de trabajo es ahora:\n%1").arg(QDir::toNativeSeparators(newFolder));
    if (accountsLeft == 1)
        parts << QStringLiteral("La cuenta de la carpeta anterior no se ha movido ni copiado: sigue en\n%1\n"
                                "y puede abrirse con \"Abrir una cuenta\" o copiarse a la nueva carpeta.")
                     .arg(QDir::toNativeSeparators(oldFolder));
    else if (accountsLeft > 1)
        parts << QStringLiteral("Las %1 cuentas de la carpeta anterior no se han movido ni copiado: siguen en\n%2\n"
                                "y pueden abrirse con \"Abrir una cuenta\" o copiarse a la nueva carpeta.")
                     .arg(accountsLeft)
                     .arg(QDir::toNativeSeparators(oldFolder));
    else
        parts << QStringLiteral("La carpeta anterior (%1) no tenía cuentas.").arg(QDir::toNativeSeparators(oldFolder));
    parts << (sharedFileLoaded
                  ? QStringLiteral("Los terceros, categorías, tipos y notas son ahora los de la nueva carpeta; los de la "
                                   "carpeta anterior se han guardado en ella.")
                  : QStringLiteral("Los terceros, categorías, tipos y notas actuales se guardarán en la nueva carpeta al "
                                   "cerrar el programa; también se han guardado en la carpeta anterior."));
    // Puts the number before the singular or plural form: 1 gives "1 archivo adjunto", 3 gives "3
    // archivos adjuntos".
    const auto count = [](int n, const char *one, const char *many) {
        return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
    };
    // With two attachments, no notes and the group list copied, the sentence lists "2 archivos
    // adjuntos, la lista de grupos". With nothing copied it is left out altogether.
    QStringList copied;
    if (copy.attachments > 0)
        copied << count(copy.attachments, "archivo adjunto", "archivos adjuntos");
    if (copy.notes > 0)
        copied << count(copy.notes, "texto de nota", "textos de notas");
    if (copy.groups)
        copied << QStringLiteral("la lista de grupos");
    if (!copied.isEmpty())
        parts << QStringLiteral("Se han copiado a la nueva carpeta: %1. Los originales siguen en la carpeta anterior.")
                     .arg(copied.join(QStringLiteral(", ")));
    if (copy.kept == 1)
        parts << QStringLiteral("Un archivo que ya estaba en la nueva carpeta no se ha reemplazado.");
    else if (copy.kept > 1)
        parts << QStringLiteral("%1 archivos que ya estaban en la nueva carpeta no se han reemplazado.").arg(copy.kept);
    if (!copy.failures.isEmpty())
        parts << QStringLiteral("No se han podido copiar:\n%1").arg(copy.failures.join(QLatin1Char('\n')));
    return parts.join(QStringLiteral("\n\n"));
}
