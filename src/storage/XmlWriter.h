#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Writes the program's XML files in ISO-8859-1: "& < >" escaped, CR as "&#13;",
// characters above U+00FF (and the C1 controls) as numeric references, so the
// euro sign is "&#8364;"; characters XML cannot hold are dropped.
// Elements are indented by two blanks a level; a value is the text of an
// element of its own, and an empty value gives an empty element "<X/>".
class XmlWriter
{
public:
    explicit XmlWriter(qsizetype reserve = 0);

    void startElement(const char *name);
    void endElement(const char *name);
    void textElement(const char *name, QStringView value);
    void textElement(const char *name, const QString &value) { textElement(name, QStringView(value)); }
    void textElement(const char *name, const char *latin1Value);

    const QByteArray &data() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

    // Appends a text escaped as above.
    static void appendEscaped(QByteArray &out, QStringView text);

private:
    void indent();
    QByteArray m_out;
    int m_depth = 0;
};
