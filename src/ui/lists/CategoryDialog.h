#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class AlignedEdit;
class UserPrompts;

// "Categoría": asks for the name of one category or subcategory. The caller
// gives the title and, for a rename, the current name; on OK it reads EditNom.
class CategoryDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages.
    explicit CategoryDialog(UserPrompts &prompts, QWidget *parent = nullptr);
    // Kind 0 a category, 1 a subcategory (the kind chooses the messages).
    static CategoryDialog *createWithKind(UserPrompts &prompts, int kind, QWidget *parent = nullptr);

    bool IsSubCategory = false;

    QLabel *LabelNom = nullptr;
    AlignedEdit *EditNom = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void buttonOkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    UserPrompts &m_prompts;
};
