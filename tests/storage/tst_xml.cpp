// The XML reader and writer: the fast scanner agrees with the general reader,
// refuses what is not well formed, and the writer's output reads back exactly.

#include "storage/XmlReader.h"
#include "storage/XmlWriter.h"

#include <QtTest>

namespace {
// Records the events as one text, merging adjacent character data.
class Trace : public XmlHandler
{
public:
    // Each event is one line: S: and E: for a start or end tag with its name, T: for text.
    // Comparing two such traces compares what two readers reported.
    QStringList events;
    // Text received since the last tag. A reader may hand over "v<!--x-->w" in one call or
    // several; gathered here, it gives one T:vw either way.
    QString pending;
    // Must run before a tag is recorded and before the trace is read, or text would land after the
    // tag that follows it. With nothing pending it adds no event, so an empty run of text leaves
    // no mark.
    void flush()
    {
        if (!pending.isEmpty())
            events << QStringLiteral("T:") + pending;
        pending.clear();
    }
    void startElement(QByteArrayView name) override
    {
        flush();
        events << QStringLiteral("S:") + QString::fromUtf8(name);
    }
    void endElement(QByteArrayView name) override
    {
        flush();
        events << QStringLiteral("E:") + QString::fromUtf8(name);
    }
    void characters(const XmlText &text) override { text.appendTo(pending); }
    QString joined() { flush(); return events.join(QLatin1Char('\n')); }
};

// The trace comes back even when the parse fails, holding the events up to the failure. A caller
// that cares must pass `ok`.
QString fast(const QByteArray &data, bool *ok = nullptr)
{
    Trace t;
    const auto r = parseXml(data, t);
    if (ok)
        *ok = r.ok;
    return t.joined();
}

QString general(const QByteArray &data, bool *ok = nullptr)
{
    Trace t;
    const auto r = parseXmlGeneral(data, t);
    if (ok)
        *ok = r.ok;
    return t.joined();
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for each row added
// there; the slots without one run once.
class TestXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameEventsAsGeneralReader_data();
    void sameEventsAsGeneralReader();
    void malformed_data();
    void malformed();
    void errorsInSpanish_data();
    void errorsInSpanish();
    void windows1252Bytes();
    void writerEscapes();
    void writerRoundTrip();
    void deepNestingDoesNotCrash();
    void utf16GoesToGeneralReader();
    void stopEarly();
};

void TestXml::sameEventsAsGeneralReader_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::newRow("our form") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<R>\n  <A>x</A>\n  <B/>\n</R>\n");
    QTest::newRow("latin1 accents") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><A>Alimentaci\xF3n \xD1</A></R>");
    QTest::newRow("utf8 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><A>Alimentación €</A></R>");
    QTest::newRow("no declaration utf8") << QByteArray("<R><A>ñ</A></R>");
    QTest::newRow("references") << QByteArray("<R><A>a &amp; b &lt;c&gt; &#8364; &#x41; &quot;&apos;</A></R>");
    // A carriage return written as a reference must survive, while the raw ones in the next row
    // count as line ends, which XML turns into a line feed.
    QTest::newRow("cr reference") << QByteArray("<R><A>line1&#13;line2</A></R>");
    QTest::newRow("crlf in text") << QByteArray("<R><A>l1\r\nl2\rl3</A></R>");
    QTest::newRow("comments and pi") << QByteArray("<!-- c --><?pi x?><R><!-- in --><A>v<!--x-->w</A><?p?></R><!-- end -->");
    QTest::newRow("cdata") << QByteArray("<R><A><![CDATA[<not a tag> & ]]></A></R>");
    // Inside CDATA the &amp; is plain text, five characters long; in B it is a reference. B also
    // mixes a raw high byte, a decimal reference and a hexadecimal one beyond U+FFFF, which takes
    // two QChars.
    QTest::newRow("latin1 cdata, references and line ends") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><A><![CDATA[a &amp; b\r\nc]]></A>"
        "<B>\x80 &#8364;&#x1F600; &amp;\r\n\xF1\rz</B></R>");
    QTest::newRow("attributes") << QByteArray("<R id=\"1\" b='2'><A x=\"&amp;\">t</A></R>");
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE R [ <!ELEMENT R ANY> ]><R><A>t</A></R>");
    QTest::newRow("whitespace value") << QByteArray("<R><A>   </A></R>");
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF<R><A>é</A></R>");
    QTest::newRow("nested records") << QByteArray("<R><X><Y><Z>1</Z></Y><Z>2</Z></X></R>");
}

void TestXml::sameEventsAsGeneralReader()
{
    QFETCH(QByteArray, doc);
    bool okFast = false, okGeneral = false;
    const QString a = fast(doc, &okFast);
    const QString b = general(doc, &okGeneral);
    // Both readers must accept the document before the traces are compared: two that failed at the
    // same place would also give equal traces.
    QVERIFY(okGeneral);
    QVERIFY(okFast);
    QCOMPARE(a, b);
}

void TestXml::malformed_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray("   \n");
    QTest::newRow("not xml") << QByteArray("!Type:Bank\nD01/01/2024\nT-10.00\n^\n");
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><R><A>x</A><B>");
    QTest::newRow("truncated in tag") << QByteArray("<R><A>x</A><B");
    QTest::newRow("mismatched") << QByteArray("<R><A>x</B></R>");
    QTest::newRow("two roots") << QByteArray("<R/><S/>");
    QTest::newRow("text after root") << QByteArray("<R/>junk");
    QTest::newRow("text before root") << QByteArray("junk<R/>");
    QTest::newRow("bad reference") << QByteArray("<R>a & b</R>");
    // XML predefines just amp, lt, gt, quot and apos; other names need a declaration, and this
    // document has none.
    QTest::newRow("unknown entity") << QByteArray("<R>&euro;</R>");
    QTest::newRow("reference to nul") << QByteArray("<R>&#0;</R>");
    // The number does not fit in 32 bits, so it also covers a value that could wrap round to a
    // valid character.
    QTest::newRow("huge reference") << QByteArray("<R>&#99999999999;</R>");
    QTest::newRow("lt in attribute") << QByteArray("<R a=\"<\"/>");
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // \x01 escape.
    QTest::newRow("control char") << QByteArray("<R>a\x01" "b</R>");
    QTest::newRow("unclosed comment") << QByteArray("<R><!-- x</R>");
    QTest::newRow("cdata end in text") << QByteArray("<R>a]]>b</R>");
    // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte.
    QTest::newRow("bad utf8 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R>\xC3\x28</R>");
    QTest::newRow("bad name") << QByteArray("<1R/>");
    QTest::newRow("unquoted attribute") << QByteArray("<R a=1/>");
    // The length is given because the data holds NUL bytes; without it the array would end after
    // the first 8 bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

void TestXml::malformed()
{
    QFETCH(QByteArray, doc);
    Trace t;
    const auto r = parseXml(doc, t);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

// The reason given is Spanish and whole (the source is UTF-8: "raíz", not
// "raÃ­z"), from either reader.
void TestXml::errorsInSpanish_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("falta el elemento raíz (línea 1)");
    QTest::newRow("text after root") << QByteArray("<R/>\njunk") << QStringLiteral("contenido tras el elemento raíz (línea 2)");
    QTest::newRow("bad utf8 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R>\xC3\x28</R>")
                                       << QStringLiteral("el archivo no es UTF-8 válido (línea 1)");
    // Byte order mark, then <R> in two-byte units: 2 + 6 = 8 bytes. The explicit length keeps the
    // NUL halves.
    QTest::newRow("UTF-16, truncated") << QByteArray("\xFF\xFE<\0R\0>\0", 8)
                                       << QStringLiteral("el documento está incompleto (línea 1)");
    QTest::newRow("UTF-16, mismatched") << QByteArray("\xFF\xFE<\0R\0>\0<\0/\0S\0>\0", 16)
                                        << QStringLiteral("el documento XML está mal formado (línea 1)");
}

void TestXml::errorsInSpanish()
{
    QFETCH(QByteArray, doc);
    Trace t;
    const auto r = parseXml(doc, t);
    QVERIFY(!r.ok);
    QTEST(r.error, "error");
}

void TestXml::windows1252Bytes()
{
    // Older files hold the euro sign as the Windows-1252 byte 0x80.
    const QByteArray doc("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><A>12 \x80 \x93x\x94</A></R>");
    // Bytes 0x80, 0x93 and 0x94 read as the euro sign and curly quotes although the declaration
    // says ISO-8859-1, where they are control codes.
    QCOMPARE(fast(doc), QStringLiteral("S:R\nS:A\nT:12 € “x”\nE:A\nE:R"));
    // A numeric reference to U+0080 stays what it says.
    QCOMPARE(fast("<R>&#128;</R>"), QStringLiteral("S:R\nT:") + QChar(0x80) + QStringLiteral("\nE:R"));
}

void TestXml::writerEscapes()
{
    QByteArray out;
    XmlWriter::appendEscaped(out, QStringLiteral("a&b<c>d\re\nf\tg€h\x01i") + QChar(0x80) + QString::fromUcs4(U"\U0001F600") + QChar(0xD800));
    // Tab and line feed pass unchanged, while the \x01 and the lone surrogate 0xD800 vanish, as
    // XML cannot hold them. U+0080 becomes &#128; because a raw 0x80 byte would read back as the
    // euro sign. The surrogate pair becomes one reference: 0x1F600 is 128512.
    QCOMPARE(out, QByteArray("a&amp;b&lt;c&gt;d&#13;e\nf\tg&#8364;hi&#128;&#128512;"));
    QByteArray latin;
    XmlWriter::appendEscaped(latin, QStringLiteral("Ñandú"));
    QCOMPARE(latin, QByteArray("\xD1" "and\xFA"));
}

void TestXml::writerRoundTrip()
{
    XmlWriter w;
    w.startElement("ROOT");
    // Holds what a careless writer would lose: markup characters, a euro sign with no Latin-1
    // byte, and a \r\n that would come back as \n if the \r were written raw.
    const QString tricky = QStringLiteral("Peña & Hijos <S.A.> € \r\n línea \"2\" ' ÿ");
    w.textElement("A", tricky);
    w.textElement("EMPTY", QString());
    w.textElement("BLANK", QStringLiteral("  "));
    w.endElement("ROOT");
    const QByteArray doc = w.take();
    QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"));
    QVERIFY(doc.contains("<EMPTY/>"));
    Trace t;
    QVERIFY(parseXml(doc, t).ok);
    const QString trace = t.joined();
    QVERIFY2(trace.contains(QStringLiteral("S:A\nT:") + tricky + QStringLiteral("\nE:A")), qPrintable(trace));
    // A value of spaces alone must come back as text and not be dropped as layout.
    QVERIFY(trace.contains(QStringLiteral("S:BLANK\nT:  \nE:BLANK")));
    // And the general reader agrees.
    QCOMPARE(general(doc), fast(doc));
}

void TestXml::deepNestingDoesNotCrash()
{
    QByteArray doc;
    // Deep enough that a reader calling itself for each level would be likely to exhaust the
    // stack.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        doc += "<a>";
    for (int i = 0; i < depth; ++i)
        doc += "</a>";
    Trace t;
    QVERIFY(parseXml(doc, t).ok);
    // Removes the last "</a>", four characters, so just the outermost element stays open and the
    // parse must fail at the very end.
    doc.chop(4);
    QVERIFY(!parseXml(doc, t).ok);
}

void TestXml::utf16GoesToGeneralReader()
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R><A>ñ€</A></R>");
    QByteArray doc("\xFF\xFE");
    // size() counts 16-bit units, hence the two bytes for each. utf16() gives them in the
    // machine's byte order, which matches the FF FE mark on a little-endian machine.
    doc.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    bool ok = false;
    QCOMPARE(fast(doc, &ok), QStringLiteral("S:R\nS:A\nT:ñ€\nE:A\nE:R"));
    QVERIFY(ok);
}

void TestXml::stopEarly()
{
    class Stopper : public Trace
    {
    public:
        bool stop = false;
        void endElement(QByteArrayView name) override
        {
            // The base class records the tag first, so E:A is still in the trace when the stop is
            // asked for.
            Trace::endElement(name);
            if (name == "A")
                stop = true;
        }
        bool stopRequested() const override { return stop; }
    } s;
    // The rest after the element we needed is not even looked at.
    const auto r = parseXml("<R><A>1</A><B>broken", s);
    // B is never closed, yet the result is ok: a requested stop counts as success, not as a
    // truncated document.
    QVERIFY(r.ok);
    QCOMPARE(s.joined(), QStringLiteral("S:R\nS:A\nT:1\nE:A"));
}

QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
