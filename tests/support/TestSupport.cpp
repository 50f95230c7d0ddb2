#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

ScriptedUi::ScriptedUi() { setUi(this); }

ScriptedUi::~ScriptedUi() { setUi(nullptr); }

int ScriptedUi::messageBox(const QString &text, const QString &caption, BoxIcon, BoxButtons buttons)
{
    if (qEnvironmentVariableIsSet("TALVERA_TRACE_BOXES"))
        qWarning("box [%s] %s", qPrintable(caption), qPrintable(text));
    boxes.append({caption, text, QString()});
    // A box with one button has one answer: the script is kept for the questions.
    if (buttons == BoxButtons::Ok)
        return mrOk;
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel: return mrYes;
    case BoxButtons::RetryCancel: return mrRetry;
    case BoxButtons::AbortRetryIgnore: return mrAbort;
    default: return mrOk;
    }
}

int ScriptedUi::askChoice(const QString &caption, const QString &text, const QStringList &choices)
{
    boxes.append({caption, text, QString()});
    choiceButtons.append(choices);
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.takeFirst();
    return int(choices.size()) - 1;
}

bool ScriptedUi::askYesNo(const QString &caption, const QString &text, const QString &detail)
{
    boxes.append({caption, text, detail});
    if (!askYesNoAnswers.isEmpty())
        return askYesNoAnswers.takeFirst();
    return askYesNoAnswer;
}

void ScriptedUi::showInfo(const QString &caption, const QString &text, const QString &detail)
{
    boxes.append({caption, text, detail});
}

void ScriptedUi::showError(const QString &text, const QString &detail)
{
    boxes.append({QStringLiteral("Error"), text, detail});
}

bool ScriptedUi::promptPassword(const QString &, const QString &attempt, QString *typed)
{
    attempts.append(attempt);
    if (passwords.isEmpty())
        return false;
    *typed = passwords.takeFirst();
    return true;
}

void ScriptedUi::setWaitCursor(bool on) { waitOn += on ? 1 : -1; }

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QString sharedRealDataDir()
{
    const QString shared = qEnvironmentVariableIsEmpty("TALVERA_SHARED_DIR")
                               ? QStringLiteral(TALVERA_SHARED_DIR)
                               : qEnvironmentVariable("TALVERA_SHARED_DIR");
    const QString dir = shared + QStringLiteral("/realdata");
    if (QDir(dir).exists())
        return QDir(dir).canonicalPath();
    if (!qEnvironmentVariableIsEmpty("TALVERA_REQUIRE_SHARED")) {
        // The caller skips on an empty answer: the failure recorded first
        // makes the test fail all the same.
        const QByteArray why = "the shared real-data folder " + QDir::cleanPath(dir).toLocal8Bit()
                               + " is absent and TALVERA_REQUIRE_SHARED is set";
        QTest::qFail(why.constData(), __FILE__, __LINE__);
    }
    return QString();
}

QStringList PdfFacts::pageTexts() const
{
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

PdfFacts readPdf(const QByteArray &pdf)
{
    PdfFacts facts;
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("TALVERA_REQUIRE_SHARED"))
            QTest::qFail("pdfinfo/pdftotext (poppler-utils) are missing and TALVERA_REQUIRE_SHARED is set",
                         __FILE__, __LINE__);
        return facts;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    writeAll(file, pdf);
    QProcess info;
    info.start(pdfinfo, {file});
    info.waitForFinished(60000);
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    for (const QString &line : infoText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            facts.pages = line.mid(6).trimmed().toInt();
        else if (line.startsWith(QLatin1String("Title:")))
            facts.title = line.mid(6).trimmed();
    }
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                           QStringLiteral("-")});
    text.waitForFinished(120000);
    facts.text = QString::fromUtf8(text.readAllStandardOutput());
    facts.available = info.exitCode() == 0 && text.exitCode() == 0;
    return facts;
}

IsolatedFolders::IsolatedFolders()
{
    QDir root(m_dir.path());
    for (const char *sub : {"config", "data", "etc", "run"})
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", root.filePath("etc").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath("run").toLocal8Bit());
    QDir().mkpath(dataFolder());
}

QString IsolatedFolders::dataFolder() const { return m_dir.filePath("data/VLK/Talvera/Cuentas"); }

QString IsolatedFolders::userIni() const { return m_dir.filePath("config/VLK/Talvera/MainData.ini"); }

QString IsolatedFolders::machineIni() const { return m_dir.filePath("etc/VLK/Talvera/MainData.ini"); }

QProcessEnvironment IsolatedFolders::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    env.insert("XDG_CONFIG_DIRS", m_dir.filePath("etc"));
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

bool returnsWithoutWriter(const QString &fifo, const std::function<void()> &read)
{
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    const bool returned = QTest::qWaitFor([&] { return done.load(); }, 5000);
    if (!returned) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    return returned;
}
