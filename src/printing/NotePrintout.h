#pragma once

// A note's body (rich text, pictures included) laid out on A4 pages with
// 20 mm margins, under a header on every page: the note's name and, when it
// names one, its payee.

#include "printing/PageSink.h"

#include <QImage>
#include <memory>

class QTextDocument;

namespace printing {

class NotePrintout : public Printout
{
public:
    static constexpr double MarginMm = 20;

    // The body is copied: the editor may go on changing its own document.
    NotePrintout(const QTextDocument &body, const QString &name, const QString &payee);
    ~NotePrintout() override;

    QString jobTitle() const override { return QStringLiteral("Impresión de una nota"); }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

    // Where the body goes on each page, in millimetres.
    QRectF bodyArea() const;

    // A body longer than this is not printed (and one too tall for the text
    // layout's counting at all).
    static constexpr int kMaxPages = 2000;
    // Why the body can't be printed (too long), or empty: then every page is.
    QString refusal() const { return m_refusal; }

    static PrintFont nameFont();
    static PrintFont payeeFont();

private:
    QString m_name;
    QString m_payee;
    QImage m_layoutDevice;   // the resolution the body is laid out at
    std::unique_ptr<QTextDocument> m_body;
    QString m_refusal;
};

} // namespace printing
