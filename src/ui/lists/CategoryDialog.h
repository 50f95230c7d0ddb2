#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class AlignedEdit;

// "Categoría": asks for the name of one category or subcategory. The caller
// gives the title and, for a rename, the current name; on OK it reads EditNom.
class CategoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CategoryDialog(QWidget *parent = nullptr);
    // Kind 0 a category, 1 a subcategory (the kind chooses the messages).
    static CategoryDialog *createWithKind(int kind, QWidget *parent = nullptr);

    bool IsSubCategory = false;

    QLabel *LabelNom = nullptr;
    AlignedEdit *EditNom = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void buttonOkClick();

protected:
    void showEvent(QShowEvent *e) override;
};
