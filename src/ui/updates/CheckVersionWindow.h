#pragma once

#include "model/UserPrompts.h"
#include "updates/VersionCheck.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QProgressBar;
class QPushButton;

// "Conexión a Internet": asks the update server for the newest version each
// time the window becomes active (not while a request is pending) and offers
// the update's address when it is newer than this program. Every failure
// ends as "ERROR" in the window, with nothing else reported.
class CheckVersionWindow : public QDialog
{
    Q_OBJECT
public:
    // `address`: the version file's address (an empty URL when the server is
    // not configured); `ownVersion`: this program's version text; `prompts`:
    // where an update address that cannot be opened is reported.
    CheckVersionWindow(const QUrl &address, const QString &ownVersion, UserPrompts &prompts, QWidget *parent = nullptr);

    // Starts a check (nothing while one is pending). Called on activation.
    void checkForUpdate();
    bool isChecking() const { return m_check.isRunning() || m_waiting; }
    // The address line 2 of the last good reply gave (empty otherwise).
    QString updateAddress() const { return m_updateAddress; }
    // Opens the update's address (the link's click).
    void openUpdateAddress();

signals:
    void checkFinished(bool ok);

protected:
    bool event(QEvent *event) override;

private:
    void onReply(const VersionReply &reply);
    UserPrompts &m_prompts;
    VersionCheck m_check;
    QUrl m_address;
    QString m_ownVersion;
    QString m_updateAddress;
    bool m_waiting = false;
    QLabel *m_ownVersionLabel = nullptr;
    QLabel *m_latestVersionLabel = nullptr;
    QLabel *m_checkingLabel = nullptr;
    QLabel *m_updateLabel = nullptr;
    QLabel *m_noUpdateLabel = nullptr;
    QLabel *m_reasonLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
};
