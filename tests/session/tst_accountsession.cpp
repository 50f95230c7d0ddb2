// The open account's file on disk: a change made there by another program
// while the account is open is never overwritten without asking.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "model/Dates.h"
#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
QByteArray accountWith(const QString &payee)
{
    Account data;
    data.User.Crypt = false;
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("01/06/2024");
    op->DateValue = op->Date;
    op->Payee = payee;
    op->Debit = QStringLiteral("10,00");
    data.appendOperation(std::move(op));
    return buildAccountDocument(data);
}

enum class Change { Bigger, SameSizeRewritten, Deleted };

// Records, in order, when the progress window comes and goes and when a
// message is shown, so a test sees whether a message sat under the progress.
class ProgressOrderUi : public ScriptedUi
{
public:
    QStringList events;
    void progressBegin(const QString &, const QStringList &) override { events << QStringLiteral("begin"); }
    void progressEnd() override { events << QStringLiteral("end"); }
    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                   int defaultAnswer = mrNone) override
    {
        events << QStringLiteral("message");
        return ScriptedUi::messageBox(text, caption, icon, buttons, defaultAnswer);
    }
    void showError(const QString &text, const QString &detail) override
    {
        events << QStringLiteral("message");
        ScriptedUi::showError(text, detail);
    }
};
} // namespace

Q_DECLARE_METATYPE(Change)

class TestAccountSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    QString m_file;

    void openInto(AccountSession &session)
    {
        session.setFileName(m_file);
        QString alerts;
        QVERIFY(session.open(m_file, alerts));
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_file = QDir(m_folders->dataFolder()).filePath("Casa.qzf");
        writeAll(m_file, accountWith(QStringLiteral("Mía")));
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void ownWritesAskNothing()
    {
        ScriptedUi ui;
        AccountSession session(ui);
        openInto(session);
        QVERIFY(session.save());
        session.account().Operations.at(0)->Notes = QStringLiteral("otra nota");
        QVERIFY(session.save());
        QVERIFY(session.save());
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(ReadAll(m_file).contains("otra nota"));
    }

    void changedOnDisk_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("answer"); // 0 keep mine under another name, 1 overwrite, 2 cancel, -1 box closed
        QTest::newRow("bigger, cancelled") << Change::Bigger << 2;
        QTest::newRow("bigger, box closed") << Change::Bigger << -1;
        QTest::newRow("bigger, overwritten") << Change::Bigger << 1;
        QTest::newRow("bigger, kept under another name") << Change::Bigger << 0;
        QTest::newRow("same size rewritten, overwritten") << Change::SameSizeRewritten << 1;
        QTest::newRow("same size rewritten, cancelled") << Change::SameSizeRewritten << 2;
        QTest::newRow("deleted, overwritten") << Change::Deleted << 1;
    }
    void changedOnDisk()
    {
        QFETCH(Change, change);
        QFETCH(int, answer);
        ScriptedUi ui;
        AccountSession session(ui);
        QSignalSpy renamed(&session, &AccountSession::fileNameChanged);
        openInto(session);
        session.account().Operations.at(0)->Notes = QStringLiteral("cambio de esta sesión");

        // Another program changes the file.
        QByteArray theirs;
        switch (change) {
        case Change::Bigger:
            theirs = accountWith(QStringLiteral("Suya, con un nombre más largo"));
            writeAll(m_file, theirs);
            break;
        case Change::SameSizeRewritten:
        {
            theirs = accountWith(QStringLiteral("Tía")); // as long as "Mía" in the file's encoding
            QCOMPARE(theirs.size(), ReadAll(m_file).size());
            const QDateTime before = QFileInfo(m_file).lastModified();
            writeAll(m_file, theirs);
            // A later modification time, whatever the file system's resolution.
            QFile f(m_file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
            break;
        }
        case Change::Deleted:
            QVERIFY(QFile::remove(m_file));
            break;
        }

        ui.choiceAnswers = {answer};
        const bool written = session.save();
        QCOMPARE(ui.choiceButtons.size(), 1);
        QCOMPARE(ui.choiceButtons[0], QStringList({QStringLiteral("Guardar mis cambios con otro nombre"),
                                                  QStringLiteral("Sobrescribir"), QStringLiteral("Cancelar")}));
        QVERIFY(ui.boxes[0].text.startsWith(change == Change::Deleted
                                                ? QStringLiteral("El archivo <Casa.qzf> ha desaparecido del disco")
                                                : QStringLiteral("El archivo <Casa.qzf> ha cambiado en el disco")));
        const QString aside = QDir(m_folders->dataFolder()).filePath("Casa (mis cambios).qzf");
        switch (answer) {
        case 1:
            QVERIFY(written);
            QVERIFY(ReadAll(m_file).contains("cambio de esta sesi"));
            QCOMPARE(session.fileName(), m_file);
            break;
        case 0:
            QVERIFY(written);
            QCOMPARE(ReadAll(m_file), theirs); // theirs stays
            QVERIFY(ReadAll(aside).contains("cambio de esta sesi"));
            QCOMPARE(session.fileName(), aside);
            QCOMPARE(renamed.size(), 1);
            QCOMPARE(renamed.at(0).at(0).toString(), aside);
            QVERIFY(ui.lastText().startsWith(QStringLiteral("Sus cambios se han guardado en <Casa (mis cambios).qzf>.")));
            break;
        default:
            QVERIFY(!written);
            QCOMPARE(ReadAll(m_file), theirs);
            QCOMPARE(session.fileName(), m_file);
            QVERIFY(!QFileInfo::exists(aside));
            break;
        }
        QCOMPARE(renamed.isEmpty(), answer != 0);
        // After a write the file is ours again: the next save asks nothing;
        // after a cancel it asks again.
        ui.boxes.clear();
        ui.choiceButtons.clear();
        if (!written)
            ui.choiceAnswers = {2};
        QCOMPARE(session.save(), written);
        QCOMPARE(ui.choiceButtons.size(), written ? 0 : 1);
    }

    void smallAccountOnFullDiskKeptWhole()
    {
        // A small account sits whole in the write buffer, so the failure shows
        // only when it is flushed; the empty temporary file used to replace it.
        ScriptedUi ui;
        AccountSession session(ui);
        openInto(session);
        const QByteArray before = ReadAll(m_file);
        QVERIFY(before.size() < 16 * 1024);
        session.account().Operations.at(0)->Notes = QStringLiteral("cambio");
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = rlim_t(before.size() / 2);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ok = session.save();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!ok);
        QCOMPARE(ReadAll(m_file), before);
        QCOMPARE(QDir(m_folders->dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({"Casa.qzf"}));
        QVERIFY(ui.lastText().startsWith(QStringLiteral("Imposible guardar la cuenta:")));
        QVERIFY2(ui.lastText().endsWith(QStringLiteral("El archivo supera el tamaño máximo permitido")), qPrintable(ui.lastText()));
        // Space again: the next save writes it, without a question.
        QVERIFY(session.save());
        QVERIFY(ReadAll(m_file).contains("cambio"));
        QCOMPARE(ui.boxes.size(), 1);
    }

    void failedOpenEndsTheProgressBeforeTheMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not xml") << QByteArray("esto no es una cuenta");
        QTest::newRow("truncated") << accountWith(QStringLiteral("Mía")).left(200);
        QTest::newRow("other version")
            << accountWith(QStringLiteral("Mía")).replace("<Version>1</Version>", "<Version>7</Version>");
    }
    void failedOpenEndsTheProgressBeforeTheMessage()
    {
        QFETCH(QByteArray, content);
        writeAll(m_file, content);
        ProgressOrderUi ui;
        AccountSession session(ui);
        session.setFileName(m_file);
        QString alerts;
        QVERIFY(!session.open(m_file, alerts));
        // The message comes after the progress window is gone, never under it.
        const int message = ui.events.indexOf(QStringLiteral("message"));
        QVERIFY2(message > 0, qPrintable(ui.events.join(',')));
        QCOMPARE(ui.events.first(), QStringLiteral("begin"));
        QCOMPARE(ui.events.at(message - 1), QStringLiteral("end"));
    }

    void reopeningForgetsTheOldFile()
    {
        // The stamp belongs to the file that was read: another file named
        // later (a new account) is written without a question.
        ScriptedUi ui;
        AccountSession session(ui);
        openInto(session);
        writeAll(m_file, accountWith(QStringLiteral("Suya, cambiada fuera")));
        const QString other = QDir(m_folders->dataFolder()).filePath("Nueva.qzf");
        session.setFileName(other);
        QVERIFY(session.save());
        QVERIFY(ui.boxes.isEmpty());
        // Opened again, the file's current state is what counts.
        openInto(session);
        QVERIFY(session.save());
        QVERIFY(ui.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAccountSession)
#include "tst_accountsession.moc"
