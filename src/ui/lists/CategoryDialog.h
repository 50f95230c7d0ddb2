#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class AlignedEdit;
class UserPrompts;

// "Categoría": asks for the name of one category or subcategory. The caller
// gives the title and, for a rename, the current name; on OK it reads name().
class CategoryDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages.
    explicit CategoryDialog(UserPrompts &prompts, QWidget *parent = nullptr);
    // Kind 0 a category, 1 a subcategory (the kind chooses the messages).
    static CategoryDialog *createWithKind(UserPrompts &prompts, int kind, QWidget *parent = nullptr);

    // The name in the field: preset before the dialog runs, read after OK.
    QString name() const;
    void setName(const QString &name);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void checkAndAccept();

    UserPrompts &m_prompts;
    bool m_sub = false;
    QLabel *m_nameLabel = nullptr;
    AlignedEdit *m_nameEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
