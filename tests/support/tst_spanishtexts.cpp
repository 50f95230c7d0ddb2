// The texts a user reads are Spanish: every string literal of the sources and
// every help page is scanned for common French words, for the accents that
// Spanish lacks and for misspellings already mended once; what is found is
// listed. Texts that are data (XML element names, setting keys, names kept in
// users' files) are exempt, each with its reason.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The sources beside the tests' data folder (tests/data).
const QString kSourceDir = QDir::cleanPath(QStringLiteral(TALVERA_TEST_DATA "/../../src"));

// A text that is read from or written to files as it is, never shown as a
// sentence of the program.
struct Exemption
{
    const char *fileSuffix; // the end of the file's path under src/
    const char *text;       // the whole literal
    const char *reason;
};

const Exemption kExemptions[] = {
    {"ui/mainwindow/MainWindowMenus.cpp", "EnregistrementMenu",
     "the menu's object name, by which the main window finds it; never shown"},
    {"importing/CsvReader.cpp", "Tiers", "a key of the \".imp\" import parameter files"},
    {"importing/CsvReader.cpp", "[Importation]\\r\\n", "the section of the \".imp\" files, as written"},
    {"importing/CsvReader.cpp", "[Importation]", "the section of the \".imp\" files, as read"},
};

// French words and forms that Spanish does not use. Words Spanish shares
// ("les", "une", "sur", "des") are left out.
const QRegularExpression kFrench(
    QStringLiteral("Impossible d|[Ee]nregistr|\\b[Ff]ichiers?\\b|\\bErreur\\b|n'est\\b|n'a\\b|\\b[Oo]uvrir\\b"
                   "|\\b[Ss]aisi(e|r|ssez)\\b|\\boctets?\\b|Correspondance|\\b[Ii]mpression\\b|Veuillez|Voulez"
                   "|\\b[Vv]ous\\b|\\b[Nn]ous\\b|Êtes|\\bdéjà\\b|\\b[Rr]emplacer\\b|sélectionn|\\bToutes?\\b|\\bLa liste\\b"
                   "|\\b[Ll]e fichier\\b|\\bAucune?\\b|\\bjj/mm|\\bjjmm| (Ko|Mo|Go)\\b"
                   "|\\b[Mm]ontant\\b|\\b[Cc]omptes?\\b|\\b[Oo]pérations?\\b|\\bpas\\b|\\best\\b|\\bavec\\b|\\bpour\\b"
                   "|\\bdans\\b|\\bcette\\b|\\bêtre\\b|\\bété\\b|\\bnon (valide|trouvée?)\\b|\\baux?\\b|\\bdu\\b|\\bDu\\b"
                   "|\\b[Ss]upprimer\\b|\\b[Mm]odifier\\b|\\b[Aa]jouter\\b|\\b[Aa]nnuler\\b|\\b[Ff]ermer\\b|\\bOui\\b"
                   "|\\b[Ii]mporter\\b|\\b[Ee]xporter\\b|\\b[Ss]auvegarde\\b|\\b[Tt]iers\\b|\\bAutre\\b|\\b[Vv]irement"
                   "|\\b[Pp]rélèvement|\\b[Cc]hèque|\\b[Dd]épôt|\\bmot de passe\\b|\\b[Ii]mportation\\b"),
    QRegularExpression::UseUnicodePropertiesOption);

// The letters with accents that French writes and Spanish does not.
const QRegularExpression kFrenchAccents(QStringLiteral("[èêàçùûîôëïÈÊÀÇÙÛÎÔËÏ]"),
                                        QRegularExpression::UseUnicodePropertiesOption);

// Misspellings and missing accents once shown to users.
const QRegularExpression kMisspelt(
    QStringLiteral("filtoe|resulñtado|qu eha|este operación|\\bSimbolo\\b|\\bUltimas?\\b|\\bdias\\b|\\bUnicamente\\b"
                   "|\\baqui\\b|\\bCODIGO\\b|IDENTIFICACION\\b|\\bCATEGORIAS?\\b|\\bDEBITO\\b|\\bCREDITO\\b|\\bIMPRESION\\b"
                   "|de la carta|categrorías|formatode|dsglose|nigún|incorecta|númericos|\\btien\\b|enombre"
                   "|\\bfecha limite\\b|\\bdebito\\b|\\binteres\\b|botón \"Ok\""
                   "|\\bua palabra\\b|\\bVacio\\b|\\bcuantos depósitos\\b|\\bSotware\\b|interchange format"
                   "|ya  existe|del  programa"),
    QRegularExpression::UseUnicodePropertiesOption);

struct Literal
{
    int line;
    QString text; // as written between the quotes, escapes kept
};

// The string literals of a C++ source, comments and character literals skipped.
QList<Literal> stringLiterals(const QString &source)
{
    QList<Literal> found;
    int line = 1;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('/')) {
            while (i < n && source[i] != QLatin1Char('\n'))
                ++i;
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(source[i] == QLatin1Char('*') && source[i + 1] == QLatin1Char('/'))) {
                if (source[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('\'') && !(i > 0 && source[i - 1].isDigit())) { // not 1'000
            ++i;
            while (i < n && source[i] != QLatin1Char('\'') && source[i] != QLatin1Char('\n'))
                i += source[i] == QLatin1Char('\\') ? 2 : 1;
        } else if (c == QLatin1Char('"')) {
            const int start = line;
            QString text;
            ++i;
            while (i < n && source[i] != QLatin1Char('"') && source[i] != QLatin1Char('\n')) {
                if (source[i] == QLatin1Char('\\') && i + 1 < n) {
                    text += source[i];
                    ++i;
                }
                text += source[i];
                ++i;
            }
            found.append({start, text});
        }
    }
    return found;
}

// The words of a help page: the tags and the style sheet taken out.
QString pageText(QString html)
{
    static const QRegularExpression style(QStringLiteral("<style[^>]*>.*?</style>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(style);
    html.replace(tag, QStringLiteral(" "));
    return html;
}

// What a text holds that a Spanish user should not read; empty when nothing.
QString whatIsWrong(const QString &text)
{
    for (const QRegularExpression *rx : {&kFrenchAccents, &kFrench, &kMisspelt}) {
        const QRegularExpressionMatch m = rx->match(text);
        if (m.hasMatch())
            return m.captured(0);
    }
    return QString();
}

const Exemption *exemptionFor(const QString &path, const QString &text)
{
    for (const Exemption &e : kExemptions)
        if (path.endsWith(QLatin1String(e.fileSuffix)) && text == QString::fromUtf8(e.text))
            return &e;
    return nullptr;
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestSpanishTexts : public QObject
{
    Q_OBJECT

private slots:
    // The literal reader: comments and character literals are not texts,
    // escaped quotes stay inside, each literal gets its line.
    void literalReader()
    {
        const QString source = QStringLiteral(
            "// \"a comment\"\n"
            "auto a = QStringLiteral(\"Hola \\\"mundo\\\"\"); /* \"block\n comment\" */\n"
            "char q = '\"'; auto b = u\"Fichier\";\n"
            "auto c = \"\"; qint64 n = 1'000'000; auto d = \"Adiós\";\n");
        const QList<Literal> l = stringLiterals(source);
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0].text, QStringLiteral("Hola \\\"mundo\\\""));
        QCOMPARE(l[0].line, 2);
        QCOMPARE(l[1].text, QStringLiteral("Fichier"));
        QCOMPARE(l[1].line, 4);
        QCOMPARE(l[2].text, QString());
        QCOMPARE(l[2].line, 5);
        QCOMPARE(l[3].text, QStringLiteral("Adiós"));
        QCOMPARE(pageText(QStringLiteral("<style>body { font-family: sans-serif; }</style><p>Ayuda</p>")).trimmed(),
                 QStringLiteral("Ayuda"));
    }

    // Each marker finds the French or misspelt text it stands for, and leaves
    // Spanish alone.
    void markers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("open error") << "Impossible d'ouvrir le fichier." << "Impossible d";
        QTest::newRow("accent") << "Virement Créditeur" << "Virement";
        QTest::newRow("grave accent") << "Prélèvement" << "è";
        QTest::newRow("date form") << "jj/mm/aaaa" << "jj/mm";
        QTest::newRow("units") << "66,3 Go (71.190.000.000 octets)" << " Go";
        QTest::newRow("error") << "Erreur" << "Erreur";
        QTest::newRow("count") << "3 enregistrements" << "enregistr";
        QTest::newRow("job title") << "Impression du RIB" << "Impression";
        QTest::newRow("grid heading") << "Correspondance" << "Correspondance";
        QTest::newRow("period") << " (Du %1 au %2)" << "Du";
        QTest::newRow("typo") << "Saldo filtoe  " << "filtoe";
        QTest::newRow("missing accent") << "Ultimas modificaciones: " << "Ultimas";
        QTest::newRow("capitals") << "CATEGORIA" << "CATEGORIA";
        QTest::newRow("button name") << "Haga clic sobre el botón \"Ok\" para aplicar" << "botón \"Ok\"";
        QTest::newRow("spanish") << "No se ha podido abrir el archivo." << "";
        QTest::newRow("spanish pronoun") << "se les indica lo que une a la operación del sur" << "";
        QTest::newRow("spanish units") << "1,4 GB (1.500.000.000 bytes)" << "";
        QTest::newRow("spanish capitals") << "CATEGORÍA  DÉBITO  CRÉDITO" << "";
    }
    void markers()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QCOMPARE(whatIsWrong(text), found);
    }

    // No source literal and no help page holds French or a mended misspelling,
    // and every exemption still applies.
    void sourcesAreSpanish()
    {
        QVERIFY2(QFileInfo(kSourceDir + QStringLiteral("/model/Money.h")).isFile(), qPrintable(kSourceDir));
        QStringList findings;
        QSet<const Exemption *> used;
        int files = 0, texts = 0, pages = 0;
        QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.html")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString shown = QDir(kSourceDir).relativeFilePath(path);
            const QString content = readAll(path);
            ++files;
            if (path.endsWith(QLatin1String(".html"))) {
                ++pages;
                const QStringList lines = pageText(content).split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    const QString wrong = whatIsWrong(lines[i]);
                    if (!wrong.isEmpty())
                        findings << QStringLiteral("%1:%2: [%3] %4").arg(shown).arg(i + 1).arg(wrong, lines[i].trimmed());
                }
                continue;
            }
            for (const Literal &l : stringLiterals(content)) {
                ++texts;
                const QString wrong = whatIsWrong(l.text);
                if (wrong.isEmpty())
                    continue;
                if (const Exemption *e = exemptionFor(shown, l.text)) {
                    used.insert(e);
                    continue;
                }
                findings << QStringLiteral("%1:%2: [%3] \"%4\"").arg(shown).arg(l.line).arg(wrong, l.text);
            }
        }
        // The walk saw the program, not an empty or wrong folder.
        QVERIFY2(files > 300 && pages > 20 && texts > 5000,
                 qPrintable(QStringLiteral("%1 files, %2 pages, %3 texts").arg(files).arg(pages).arg(texts)));
        for (const Exemption &e : kExemptions)
            if (!used.contains(&e))
                findings << QStringLiteral("exemption no longer needed: %1 \"%2\" (%3)")
                                .arg(QString::fromUtf8(e.fileSuffix), QString::fromUtf8(e.text),
                                     QString::fromUtf8(e.reason));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("\n") + findings.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSpanishTexts)
#include "tst_spanishtexts.moc"
