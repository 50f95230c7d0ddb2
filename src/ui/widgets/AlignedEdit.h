#pragma once

#include "model/Money.h"
#include "model/UserPrompts.h"

#include <QColor>
#include <QLineEdit>
#include <optional>

// An edit whose text is aligned (left, right or centred) and whose colour
// follows the focus. It also carries the key filters of the record dialogs:
// a name-like field (first letter upper-cased, no leading blank) or an amount
// field (digits, "." and ",", a minus sign only when negatives are allowed;
// when the field is left the text is read as a whole, "1.234,56" as 1234,56,
// and written with two decimals; a text that cannot be read, or that would
// lose digits, is kept, said and the field takes the focus back).
class AlignedEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor colorNormal READ colorNormal WRITE setColorNormal)
    Q_PROPERTY(QColor colorFocused READ colorFocused WRITE setColorFocused)
    Q_PROPERTY(bool autoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(bool AllowNegative READ AllowNegative WRITE setAllowNegative)

public:
    enum class KeyFilter { None, Name, Amount };

    // `prompts`: where an amount the field cannot read is reported.
    explicit AlignedEdit(UserPrompts &prompts, QWidget *parent = nullptr);

    // Left, right or centred (Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter).
    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignmentMode(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }

    QColor colorNormal() const { return m_colorNormal; }
    void setColorNormal(const QColor &c);
    QColor colorFocused() const { return m_colorFocused; }
    void setColorFocused(const QColor &c);
    // Select the whole text when the focus comes by the keyboard (on by default).
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    KeyFilter keyFilter() const { return m_filter; }
    void setKeyFilter(KeyFilter filter);
    bool AllowNegative() const { return m_allowNegative; }
    void setAllowNegative(bool on) { m_allowNegative = on; }

    // Makes this an amount field: right-aligned, amount key filter.
    void setAmountField(bool allowNegative);
    // The amount typed (nullopt when the text is empty or not an amount).
    std::optional<Money> amount() const;
    // Reads an amount field's text as it is left: writes it with two decimals,
    // or shows why it cannot be read and gives the field the focus back (the
    // text stays as typed). True when the text was read (or is empty).
    bool commitAmountText();
    // True when the text was refused the last time the field was left.
    bool amountRefused() const { return m_amountRefused; }
    void setAmount(Money m) { setText(m.toFixed()); }
    // Where the field's messages go.
    UserPrompts &prompts() const { return m_prompts; }

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

    // What a typed character becomes under this edit's filter.
    virtual bool filterCharacter(QChar typed, QChar *result) const;
    // The part of a pasted text that the filter lets in.
    virtual QString filterPastedText(const QString &pasted) const;
    // Inserts the clipboard's text through the filter.
    void filteredPaste();
    // True when typed characters pass through filterCharacter.
    virtual bool filtersKeys() const { return m_filter != KeyFilter::None; }
    // True when the text is an amount, read when the field is left or Enter is pressed.
    virtual bool readsAmount() const { return m_filter == KeyFilter::Amount; }
    void applyColor(const QColor &c);

private:
    UserPrompts &m_prompts;
    QColor m_colorNormal;
    QColor m_colorFocused;
    bool m_autoSelect = true;
    bool m_allowNegative = true;
    KeyFilter m_filter = KeyFilter::None;
    bool m_amountRefused = false;
    bool m_refusalPending = false;   // the refusal's message is about to be shown
};
