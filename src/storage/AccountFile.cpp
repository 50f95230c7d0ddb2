#include "AccountFile.h"

#include "ScheduleDates.h"
#include "UserPrompts.h"
#include "Utils.h"
#include "FileTags.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>

QString SavePath;

AccountFileHooks &AccountHooks()
{
    static AccountFileHooks hooks;
    return hooks;
}

bool IsCreationOperation(const QString &tiers) { return tiers == kCreationPayee; }

namespace {

using U = TDataUtilisateur;

// ---- Names -------------------------------------------------------------------

// Document-level values (INFOSDATA, PRIVATEDATA) and the five sections.
enum DocId {
    dVersion, dCrypt, dIdc, dGroup, dOkSolde, dSolde,
    dName, dSurname, dAdress1, dAdress2, dCodeP, dCity, dBank, dAdressBank1, dAdressBank2,
    dCodeBank, dCityBank, dTelBank, dFaxBank, dSiteBank, dIdRib, dIdGuichet, dIdCleRib,
    dIdCompte, dIdIban, dIdBic, dSoldeInitial, dDateCreation, dDecouvert, dMontantMax,
    dCurrency, dPrecedent, dRapp, dEcheanceD, dEcheanceInsert, dEcheanceDayMin, dSoldeAutorise,
    dContreValeur, dContreOpp, dContreTaux, dContreMoney, dAlerteDec, dAlerteMax,
    dAlerteEcheances, dAlerteBudget, dAlerteBudgetDetail,
    dSecInfos, dSecPrivate, dSecEcheances, dSecBudget, dSecCompte,
    dCount
};
const char *const kDocNames[dCount] = {
    "Version", "CRYPT", "IDC", "GROUP", "OKSOLDE", "SOLDE",
    "NAME", "SURNAME", "ADRESS1", "ADRESS2", "CODEP", "CITY", "BANK", "ADRESSBANK1", "ADRESSBANK2",
    "CODEBANK", "CITYBANK", "TELBANK", "FAXBANK", "SITEBANK", "IDRIB", "IDGUICHET", "IDCLERIB",
    "IDCOMPTE", "IDIBAN", "IDBIC", "SOLDEINITIAL", "DATECREATION", "DECOUVERTAUTORISE", "MONTANTMAX",
    "CURRENCYSTRING", "PRECEDENT", "RAPP", "ECHEANCED", "ECHEANCEINSERT", "ECHEANCEDAYMIN", "SOLDEAUTORISE",
    "CONTREVALEUR", "CONTREOPP", "CONTRETAUX", "CONTREMONEY", "ALERTEDECAUTORISE", "ALERTEMONTANTMAX",
    "ALERTEECHEANCES", "ALERTEBUDGET", "ALERTEBUDGETDETAIL",
    "INFOSDATA", "PRIVATEDATA", "ECHEANCESDATA", "BUDGETDATA", "COMPTEDATA"};

enum RecordKind { rkEcheance = 0, rkBudget = 1, rkCompte = 2 };

enum EchId { eDateDeb, eDateFin, eType, eTiers, eMont, eCat, eSCat, eNote, ePeriode, eOperation, eLiaison, ePrev, eCount };
const char *const kEchNames[eCount] = {"DATEDEB", "DATEFIN", "TYPEECH", "TIERSECH", "MONTECH", "CATECH",
                                       "SCATECH", "NOTEECH", "PERIODE", "OPERATIONECH", "LIAISONECH", "PREVECH"};
enum BudId { bTypeOp, bPeriode, bDateD, bDateF, bCat, bSCat, bMont, bCount };
const char *const kBudNames[bCount] = {"TYPEOP", "PERIODEBUD", "DATEDBUD", "DATEFBUD", "CATBUD", "SCATBUD", "MONTBUD"};
enum OpId { oDate, oDateValue, oType, oTiers, oCat, oSCat, oVentile, oNotes, oDebit, oCredit, oP, oDateP,
            oLiaison, oIdLien, oAttachment, oCount };
const char *const kOpNames[oCount] = {"DATE", "DATEVALUE", "TYPE", "TIERS", "CAT", "SCAT", "VENTILECAT", "NOTES",
                                      "DEBIT", "CREDIT", "P", "DATEP", "LIAISON", "ID_LIEN", "ATTACHMENT"};

// One table from an element name to what it is.
enum NameClass : quint8 { ncNone, ncDoc, ncRecord, ncEch, ncBud, ncOp };
struct NameInfo { NameClass cls; int id; };

const std::unordered_map<std::string_view, NameInfo> &nameTable()
{
    static const std::unordered_map<std::string_view, NameInfo> table = [] {
        std::unordered_map<std::string_view, NameInfo> t;
        for (int i = 0; i < dCount; ++i) t.emplace(kDocNames[i], NameInfo{ncDoc, i});
        for (int i = 0; i < eCount; ++i) t.emplace(kEchNames[i], NameInfo{ncEch, i});
        for (int i = 0; i < bCount; ++i) t.emplace(kBudNames[i], NameInfo{ncBud, i});
        for (int i = 0; i < oCount; ++i) t.emplace(kOpNames[i], NameInfo{ncOp, i});
        t.emplace(Balises::kRecordEcheances, NameInfo{ncRecord, rkEcheance});
        t.emplace(Balises::kRecordBudget, NameInfo{ncRecord, rkBudget});
        t.emplace(Balises::kRecordCompte, NameInfo{ncRecord, rkCompte});
        return t;
    }();
    return table;
}

// ---- Values ------------------------------------------------------------------

// "True"/"False" in any case, or a number (zero false); nullopt when unreadable.
std::optional<bool> parseBool(const QString &s)
{
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (ok)
        return v != 0;
    return std::nullopt;
}

const char *boolText(bool b) { return b ? "True" : "False"; }

int parseIntDef(const QString &s, int def)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : def;
}

double parseRateDef(const QString &s, double def)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

QString formatRate(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The escaped form of a text as a serialiser writes it (old files keep
// scrambled values in that form).
QString escapedForm(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

// ---- Interning ---------------------------------------------------------------

// Texts that repeat (dates, types, payees, amounts) share one string, keyed by
// their bytes; the table stops growing past a limit so that unique texts cost nothing.
template <class Value>
class Interner
{
public:
    static constexpr size_t kLimit = 50000;
    template <class Make>
    const Value &get(QByteArrayView raw, Make make)
    {
        const std::string_view key(raw.data(), size_t(raw.size()));
        auto it = m_map.find(key);
        if (it != m_map.end())
            return it->second;
        if (m_map.size() >= kLimit) {
            m_scratch = make();
            return m_scratch;
        }
        return m_map.emplace(key, make()).first->second;
    }
private:
    std::unordered_map<std::string_view, Value> m_map;
    Value m_scratch;
};

struct DateValue { QString text; qint32 day = 0; };
struct AmountValue { QString text; Money value; bool valid = false; };

} // namespace

// ---- The document ----------------------------------------------------------------

struct TAccountDocument::Data : public XmlHandler
{
    struct DocValue { int count = 0; QString text; };
    DocValue doc[dCount];

    // A record being read: the count of each child name among its descendants.
    struct OpenRecord
    {
        RecordKind kind;
        int index;          // position among the records of its kind
        quint8 counts[oCount] = {};
        QString texts[oCount];
        DateValue dates[2];
        AmountValue amounts[2];
    };
    std::vector<OpenRecord> open;

    // Records in document order (by their start).
    std::vector<std::unique_ptr<TKXEcheance>> schedules;
    std::vector<std::unique_ptr<TKXBudget>> budgets;
    std::vector<std::unique_ptr<TKXOperation>> operations; // null for a record without DATE
    int operationRecords = 0;

    // Opening operation seen while reading (the last one wins).
    bool hasCreation = false;
    QString creationSolde, creationDate;

    // Character data of the open elements.
    std::vector<XmlText> pieces;
    std::deque<QString> decodedPieces; // for the general reader, which hands out temporaries
    struct Frame { NameInfo info; size_t firstPiece; };
    std::vector<Frame> stack;

    Interner<DateValue> dateInterner;
    Interner<AmountValue> amountInterner;
    Interner<QString> textInterner;

    QByteArray bytes;
    QString error;
    bool parsed = false;

    void startElement(QByteArrayView name) override
    {
        const auto &table = nameTable();
        const auto it = table.find(std::string_view(name.data(), size_t(name.size())));
        NameInfo info{ncNone, 0};
        if (it != table.end())
            info = it->second;
        stack.push_back(Frame{info, pieces.size()});
        switch (info.cls) {
        case ncDoc:
            ++doc[info.id].count;
            break;
        case ncRecord: {
            OpenRecord r;
            r.kind = RecordKind(info.id);
            if (r.kind == rkEcheance) {
                r.index = int(schedules.size());
                schedules.emplace_back();
            } else if (r.kind == rkBudget) {
                r.index = int(budgets.size());
                budgets.emplace_back();
            } else {
                r.index = int(operations.size());
                operations.emplace_back();
                ++operationRecords;
            }
            open.push_back(std::move(r));
            break;
        }
        default:
            break;
        }
    }

    void characters(const XmlText &text) override
    {
        if (stack.empty())
            return;
        if (text.raw().isEmpty() && !text.isEmpty()) {
            // General reader: keep our own copy of the decoded text.
            decodedPieces.push_back(text.toString());
            pieces.push_back(XmlText(&decodedPieces.back()));
            return;
        }
        pieces.push_back(text);
    }

    QString takeText(size_t first)
    {
        QString s;
        for (size_t i = first; i < pieces.size(); ++i)
            pieces[i].appendTo(s);
        return s;
    }

    // The text of the element just closed, shared when it repeats.
    template <class Value, class Make>
    const Value &internedText(Interner<Value> &interner, size_t first, Make make)
    {
        static thread_local Value scratch;
        if (pieces.size() == first + 1 && pieces[first].isPlain())
            return interner.get(pieces[first].raw(), [&] { return make(pieces[first].toString()); });
        scratch = make(takeText(first));
        return scratch;
    }

    void endElement(QByteArrayView) override
    {
        const Frame f = stack.back();
        stack.pop_back();
        switch (f.info.cls) {
        case ncDoc:
            if (f.info.id < dSecInfos)
                doc[f.info.id].text = takeText(f.firstPiece);
            break;
        case ncEch:
        case ncBud:
        case ncOp: {
            const RecordKind kind = f.info.cls == ncEch ? rkEcheance : (f.info.cls == ncBud ? rkBudget : rkCompte);
            bool any = false;
            for (const OpenRecord &r : open)
                any = any || r.kind == kind;
            if (!any)
                break;
            const int id = f.info.id;
            for (OpenRecord &r : open) {
                if (r.kind != kind)
                    continue;
                if (r.counts[id] < 2)
                    ++r.counts[id];
                if (r.counts[id] != 1)
                    continue;
                if (kind == rkCompte && (id == oDate || id == oDateValue)) {
                    r.dates[id] = internedText(dateInterner, f.firstPiece, [](const QString &s) {
                        return DateValue{s, s.isEmpty() ? 0 : Dates::parseDay(s)};
                    });
                } else if (kind == rkCompte && (id == oDebit || id == oCredit)) {
                    r.amounts[id - oDebit] = internedText(amountInterner, f.firstPiece, [](const QString &s) {
                        const auto m = s.isEmpty() ? std::nullopt : Money::parse(s);
                        return AmountValue{s, m.value_or(Money()), m.has_value()};
                    });
                } else if (kind == rkCompte && id != oVentile && id != oIdLien && id != oAttachment) {
                    r.texts[id] = internedText(textInterner, f.firstPiece, [](const QString &s) { return s; });
                } else {
                    r.texts[id] = takeText(f.firstPiece);
                }
            }
            break;
        }
        case ncRecord:
            finishRecord();
            break;
        default:
            break;
        }
        pieces.erase(pieces.begin() + qsizetype(f.firstPiece), pieces.end());
        if (stack.empty())
            decodedPieces.clear();
    }

    void finishRecord()
    {
        OpenRecord r = std::move(open.back());
        open.pop_back();
        const auto text = [&r](int id) { return r.counts[id] == 1 ? r.texts[id] : QString(); };
        if (r.kind == rkEcheance) {
            auto e = std::make_unique<TKXEcheance>();
            e->DateDeb = text(eDateDeb);
            e->DateFin = text(eDateFin);
            e->TypeEch = text(eType);
            e->TiersEch = text(eTiers);
            e->MontEch = text(eMont);
            e->CatEch = text(eCat);
            e->SCatEch = text(eSCat);
            e->NoteEch = text(eNote);
            e->Periode = text(ePeriode);
            const int op = parseIntDef(text(eOperation), 0);
            e->OperationEch = quint8(op >= 0 && op <= 255 ? op : 0);
            e->LiaisonEch = text(eLiaison);
            e->PrevEch = parseBool(text(ePrev)).value_or(false);
            schedules[size_t(r.index)] = std::move(e);
        } else if (r.kind == rkBudget) {
            auto b = std::make_unique<TKXBudget>();
            const int t = parseIntDef(text(bTypeOp), 0);
            b->TypeOp = quint8(t >= 0 && t <= 255 ? t : 0);
            b->PeriodeBud = text(bPeriode);
            b->DateDBud = text(bDateD);
            b->DateFBud = text(bDateF);
            b->CatBud = text(bCat);
            b->SCatBud = text(bSCat);
            b->MontBud = text(bMont);
            budgets[size_t(r.index)] = std::move(b);
        } else {
            if (r.counts[oDate] != 1 || r.dates[0].text.isEmpty())
                return; // an operation without a date is dropped; its position still counts
            auto o = std::make_unique<TKXOperation>();
            o->Id = r.index;
            o->Date.assign(r.dates[0].text, r.dates[0].day);
            if (r.counts[oDateValue] == 1 && !r.dates[1].text.isEmpty())
                o->DateValue.assign(r.dates[1].text, r.dates[1].day);
            else
                o->DateValue = o->Date;
            o->Type = text(oType);
            o->Tiers = text(oTiers);
            o->Cat = text(oCat);
            o->SCat = text(oSCat);
            o->Ventile = UnpackVentile(text(oVentile));
            o->Notes = text(oNotes);
            if (r.counts[oDebit] == 1)
                o->Debit.assign(r.amounts[0].text, r.amounts[0].value, r.amounts[0].valid);
            if (r.counts[oCredit] == 1)
                o->Credit.assign(r.amounts[1].text, r.amounts[1].value, r.amounts[1].valid);
            o->P = text(oP);
            o->DateP = text(oDateP);
            o->Liaison = text(oLiaison);
            o->IdLien = text(oIdLien);
            o->Attachment = text(oAttachment);
            if (IsCreationOperation(o->Tiers)) {
                hasCreation = true;
                if (!o->Debit.isEmpty())
                    creationSolde = QLatin1Char('-') + o->Debit.text();
                else if (!o->Credit.isEmpty())
                    creationSolde = o->Credit.text();
                else
                    creationSolde.clear();
                creationDate = o->Date.text();
            }
            operations[size_t(r.index)] = std::move(o);
        }
    }

    const DocValue *single(const char *tag) const
    {
        for (int i = 0; i < dSecInfos; ++i)
            if (qstrcmp(kDocNames[i], tag) == 0)
                return doc[i].count == 1 ? &doc[i] : nullptr;
        return nullptr;
    }
};

TAccountDocument::TAccountDocument() : d(std::make_unique<Data>()) {}
TAccountDocument::~TAccountDocument() = default;
TAccountDocument::TAccountDocument(TAccountDocument &&) noexcept = default;
TAccountDocument &TAccountDocument::operator=(TAccountDocument &&) noexcept = default;

bool TAccountDocument::load(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        d->error = f.errorString();
        return false;
    }
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        d->error = f.errorString();
        return false;
    }
    f.close();
    return loadData(data);
}

bool TAccountDocument::loadData(const QByteArray &data)
{
    auto fresh = std::make_unique<Data>();
    fresh->pieces.reserve(64);
    fresh->stack.reserve(16);
    const XmlParseResult r = ParseXml(data, *fresh);
    if (!r.ok) {
        d = std::make_unique<Data>();
        d->error = r.error;
        return false;
    }
    d = std::move(fresh);
    d->parsed = true;
    return true;
}

QString TAccountDocument::error() const { return d->error; }

QString TAccountDocument::ReadDocText(const char *tag) const
{
    const auto *v = d->single(tag);
    return v ? v->text : QString();
}

QString TAccountDocument::ReadDocTextScrambled(const char *tag, bool crypt, int version) const
{
    if (!crypt)
        return ReadDocText(tag);
    return ReadDocTextRaw(tag, true, version);
}

QString TAccountDocument::ReadDocTextRaw(const char *tag, bool unscramble, int version) const
{
    const auto *v = d->single(tag);
    if (!v)
        return QString();
    QString text;
    if (version == 1)
        text = v->text;
    else if (version == 0)
        text = escapedForm(v->text);
    else
        return QString();
    return unscramble ? UnscrambleText(text) : text;
}

bool TAccountDocument::ReadInfos(TAccountInfos &infos) const
{
    if (!d->parsed)
        return false;
    // A document with none of the account's sections is not an account file.
    bool anySection = false;
    for (int i = dSecInfos; i <= dSecCompte; ++i)
        anySection = anySection || d->doc[i].count > 0;
    if (!anySection)
        return false;
    infos = TAccountInfos();
    infos.Version = parseIntDef(ReadDocText("Version"), 0);
    if (infos.Version != 0 && infos.Version != 1)
        return false;
    infos.Crypt = parseBool(ReadDocText("CRYPT")).value_or(false);
    const QString idcStored = ReadDocText("IDC");
    infos.Idc = infos.Crypt && !idcStored.isEmpty() ? ReadDocTextScrambled("IDC", true, infos.Version) : idcStored;
    infos.Group = ReadDocText("GROUP");
    infos.OkSolde = parseBool(ReadDocText("OKSOLDE")).value_or(false);
    infos.Solde = ReadDocTextRaw("SOLDE", infos.Crypt, infos.Version);
    return true;
}

namespace {
struct PrivateText
{
    const char *tag;
    std::function<void(U &, const QString &)> set;
    std::function<QString(const U &)> get;
};
#define PRIV(tag, field) PrivateText{tag, [](U &u, const QString &v) { u.field = v; }, [](const U &u) { return QString(u.field); }}
const std::vector<PrivateText> &scrambledFields()
{
    static const std::vector<PrivateText> fields = {
        PRIV("NAME", Name), PRIV("SURNAME", Surname), PRIV("ADRESS1", Adress1), PRIV("ADRESS2", Adress2),
        PRIV("CODEP", CodeP), PRIV("CITY", City), PRIV("BANK", Bank), PRIV("ADRESSBANK1", AdressBank1),
        PRIV("ADRESSBANK2", AdressBank2), PRIV("CODEBANK", CodeBank), PRIV("CITYBANK", CityBank),
        PRIV("TELBANK", TelBank), PRIV("FAXBANK", FaxBank), PRIV("SITEBANK", SiteBank), PRIV("IDRIB", IdRib),
        PRIV("IDGUICHET", IdGuichet), PRIV("IDCLERIB", IdCleRib), PRIV("IDCOMPTE", IdCompte),
        PRIV("IDIBAN", IdIban), PRIV("IDBIC", IdBic), PRIV("SOLDEINITIAL", SoldeInitial),
        PRIV("DATECREATION", DateCreation), PRIV("DECOUVERTAUTORISE", DecouvertAutorise),
        PRIV("MONTANTMAX", MontantMax)};
    return fields;
}
#undef PRIV

const QString kZeroAmount = QStringLiteral("0,00");
} // namespace

bool TAccountDocument::ReadPrivateData(TDataUtilisateur &u, bool crypt, int version) const
{
    if (!d->parsed)
        return false;
    for (const PrivateText &f : scrambledFields())
        f.set(u, ReadDocTextScrambled(f.tag, crypt, version));
    if (u.SoldeInitial.isEmpty())
        u.SoldeInitial = kZeroAmount;
    if (u.DecouvertAutorise.isEmpty())
        u.DecouvertAutorise = kZeroAmount;
    if (u.MontantMax.isEmpty())
        u.MontantMax = kZeroAmount;
    u.CurrencyString = ReadDocTextRaw("CURRENCYSTRING", false, version);
    u.Precedent = ReadDocText("PRECEDENT");
    u.Rapp = ReadDocText("RAPP");
    const auto boolDef = [this](const char *tag, bool def) { return parseBool(ReadDocText(tag)).value_or(def); };
    u.EcheanceD = boolDef("ECHEANCED", false);
    u.EcheanceInsert = boolDef("ECHEANCEINSERT", false);
    u.EcheanceDayMin = parseIntDef(ReadDocText("ECHEANCEDAYMIN"), 61);
    u.SoldeAutorise = boolDef("SOLDEAUTORISE", false);
    u.ContreValeur = boolDef("CONTREVALEUR", false);
    u.ContreOpp = parseIntDef(ReadDocText("CONTREOPP"), 1);
    u.ContreTaux = parseRateDef(ReadDocText("CONTRETAUX"), 6.55957);
    u.ContreMoney = ReadDocTextRaw("CONTREMONEY", false, version);
    u.AlerteDecAutorise = boolDef("ALERTEDECAUTORISE", false);
    u.AlerteMontantMax = boolDef("ALERTEMONTANTMAX", false);
    u.AlerteEcheances = boolDef("ALERTEECHEANCES", false);
    u.AlerteBudget = boolDef("ALERTEBUDGET", false);
    u.AlerteBudgetDetail = boolDef("ALERTEBUDGETDETAIL", true);
    return true;
}

bool TAccountDocument::ReadSchedules(TKXEcheancesList &list)
{
    if (!d->parsed)
        return false;
    list.reserve(list.count() + int(d->schedules.size()));
    for (auto &e : d->schedules)
        if (e)
            list.append(std::move(e));
    d->schedules.clear();
    return true;
}

bool TAccountDocument::ReadBudgets(TKXBudgetsList &list)
{
    if (!d->parsed)
        return false;
    list.reserve(list.count() + int(d->budgets.size()));
    for (auto &b : d->budgets)
        if (b)
            list.append(std::move(b));
    d->budgets.clear();
    return true;
}

bool TAccountDocument::ReadOperations(TKXOperationsList &list, TDataUtilisateur *user)
{
    if (!d->parsed)
        return false;
    list.reserve(list.count() + int(d->operations.size()));
    for (auto &o : d->operations)
        if (o)
            list.append(std::move(o));
    d->operations.clear();
    if (user && d->hasCreation) {
        user->SoldeInitial = d->creationSolde;
        user->DateCreation = d->creationDate;
    }
    return true;
}

int TAccountDocument::operationCount() const { return d->operationRecords; }
int TAccountDocument::scheduleCount() const { return int(d->schedules.size()); }
int TAccountDocument::budgetCount() const { return int(d->budgets.size()); }

// ---- Split lines ---------------------------------------------------------------------

QString PackVentile(const QList<TVentileLine> &lines)
{
    QString s;
    for (const TVentileLine &l : lines) {
        s += l.Cat.text();
        s += QLatin1Char(';');
        s += l.SCat.text();
        s += QLatin1Char(';');
        s += l.Amount.text();
        s += QLatin1Char('|');
    }
    return s;
}

QList<TVentileLine> UnpackVentile(const QString &text)
{
    QList<TVentileLine> lines;
    if (text.isEmpty())
        return lines;
    const int n = int(text.count(QLatin1Char('|')));
    QStringView rest(text);
    // Takes the text before the next separator and removes it with the
    // separator; a missing separator gives an empty piece and removes nothing.
    const auto take = [&rest](QChar sep) {
        const qsizetype i = rest.indexOf(sep);
        if (i < 0)
            return QString();
        const QString piece = rest.left(i).toString();
        rest = rest.mid(i + 1);
        return piece;
    };
    lines.reserve(n);
    for (int k = 0; k < n; ++k) {
        TVentileLine line;
        line.Cat = take(QLatin1Char(';'));
        line.SCat = take(QLatin1Char(';'));
        line.Amount = take(QLatin1Char('|'));
        lines.append(line);
    }
    return lines;
}

std::optional<bool> ParseBoolValue(const QString &text) { return parseBool(text); }

QString StoredFormForVersion(const QString &text, int version)
{
    if (version == 1)
        return text;
    if (version == 0)
        return escapedForm(text);
    return QString();
}

// ---- Writing -----------------------------------------------------------------------

QString EncodeBalance(const QString &text, bool crypt, bool okSolde)
{
    if (!okSolde)
        return QString();
    return crypt ? ScrambleText(text) : text;
}

void WriteInfosData(XmlWriter &w, const QString &idc, bool okSolde, bool crypt, const QString &group,
                    const QString &solde)
{
    w.startElement(Balises::kInfosData);
    w.textElement("Version", "1");
    w.textElement("CRYPT", boolText(crypt));
    w.textElement("IDC", crypt && !idc.isEmpty() ? ScrambleText(idc) : idc);
    w.textElement("GROUP", group);
    w.textElement("OKSOLDE", boolText(okSolde));
    w.textElement("SOLDE", EncodeBalance(solde, crypt, okSolde));
    w.textElement("RESERVEDATA", "");
    w.endElement(Balises::kInfosData);
}

namespace {
Money finalBalance(const TDataObject &data)
{
    Money total;
    for (const TKXOperation *op : data.Operations)
        total += op->Net();
    return total;
}
} // namespace

void WriteInfos(XmlWriter &w, const TDataObject &data)
{
    const U &u = data.User;
    WriteInfosData(w, u.Password, u.SoldeAutorise, u.Crypt, u.Group,
                   finalBalance(data).toMoney(u.CurrencyString.text()));
}

void WritePrivateData(XmlWriter &w, const TDataObject &data, bool crypt)
{
    const U &u = data.User;
    w.startElement(Balises::kPrivateData);
    for (const PrivateText &f : scrambledFields()) {
        const QString v = f.get(u);
        w.textElement(f.tag, crypt ? ScrambleText(v) : v);
    }
    w.textElement("CURRENCYSTRING", u.CurrencyString.text());
    w.textElement("PRECEDENT", AccountModified ? Dates::format(Dates::today()) : u.Precedent.text());
    w.textElement("RAPP", u.Rapp.text());
    w.textElement("ECHEANCED", boolText(u.EcheanceD));
    w.textElement("ECHEANCEINSERT", boolText(u.EcheanceInsert));
    w.textElement("ECHEANCEDAYMIN", QString::number(u.EcheanceDayMin));
    w.textElement("SOLDEAUTORISE", boolText(u.SoldeAutorise));
    w.textElement("CONTREVALEUR", boolText(u.ContreValeur));
    w.textElement("CONTREOPP", QString::number(u.ContreOpp));
    w.textElement("CONTRETAUX", formatRate(u.ContreTaux));
    w.textElement("CONTREMONEY", u.ContreMoney.text());
    w.textElement("ALERTEDECAUTORISE", boolText(u.AlerteDecAutorise));
    w.textElement("ALERTEMONTANTMAX", boolText(u.AlerteMontantMax));
    w.textElement("ALERTEECHEANCES", boolText(u.AlerteEcheances));
    w.textElement("ALERTEBUDGET", boolText(u.AlerteBudget));
    w.textElement("ALERTEBUDGETDETAIL", boolText(u.AlerteBudgetDetail));
    w.textElement("RESERVE", "");
    w.endElement(Balises::kPrivateData);
}

void WriteSchedules(XmlWriter &w, const TDataObject &data)
{
    w.startElement(Balises::kEcheancesData);
    for (const TKXEcheance *e : data.Echeances) {
        w.startElement(Balises::kRecordEcheances);
        w.textElement("DATEDEB", e->DateDeb);
        w.textElement("DATEFIN", e->DateFin);
        w.textElement("TYPEECH", e->TypeEch);
        w.textElement("TIERSECH", e->TiersEch);
        w.textElement("MONTECH", e->MontEch);
        w.textElement("CATECH", e->CatEch);
        w.textElement("SCATECH", e->SCatEch);
        w.textElement("NOTEECH", e->NoteEch);
        w.textElement("PERIODE", e->Periode);
        w.textElement("OPERATIONECH", QString::number(e->OperationEch));
        w.textElement("LIAISONECH", e->LiaisonEch);
        w.textElement("PREVECH", boolText(e->PrevEch));
        w.endElement(Balises::kRecordEcheances);
    }
    w.endElement(Balises::kEcheancesData);
}

void WriteBudgets(XmlWriter &w, const TDataObject &data)
{
    w.startElement(Balises::kBudgetData);
    for (const TKXBudget *b : data.Budgets) {
        w.startElement(Balises::kRecordBudget);
        w.textElement("TYPEOP", QString::number(b->TypeOp));
        w.textElement("PERIODEBUD", b->PeriodeBud);
        w.textElement("DATEDBUD", b->DateDBud);
        w.textElement("DATEFBUD", b->DateFBud);
        w.textElement("CATBUD", b->CatBud);
        w.textElement("SCATBUD", b->SCatBud);
        w.textElement("MONTBUD", b->MontBud);
        w.endElement(Balises::kRecordBudget);
    }
    w.endElement(Balises::kBudgetData);
}

void WriteOperationRecord(XmlWriter &w, const TKXOperation &o, bool withAttachment)
{
    w.startElement(Balises::kRecordCompte);
    w.textElement("DATE", o.Date.text());
    w.textElement("DATEVALUE", o.DateValue.text());
    w.textElement("TYPE", o.Type);
    w.textElement("TIERS", o.Tiers);
    w.textElement("CAT", o.Cat);
    w.textElement("SCAT", o.SCat);
    w.textElement("VENTILECAT", o.Ventile.isEmpty() ? QString() : PackVentile(o.Ventile));
    w.textElement("NOTES", o.Notes);
    w.textElement("DEBIT", o.Debit.text());
    w.textElement("CREDIT", o.Credit.text());
    w.textElement("P", o.P);
    w.textElement("DATEP", o.DateP);
    w.textElement("LIAISON", o.Liaison);
    w.textElement("ID_LIEN", o.IdLien);
    if (withAttachment)
        w.textElement("ATTACHMENT", o.Attachment);
    w.endElement(Balises::kRecordCompte);
}

void WriteOperations(XmlWriter &w, const TDataObject &data)
{
    w.startElement(Balises::kCompteData);
    for (const TKXOperation *o : data.Operations)
        WriteOperationRecord(w, *o);
    w.endElement(Balises::kCompteData);
}

QByteArray BuildAccountDocument(const TDataObject &data)
{
    XmlWriter w(4096 + qsizetype(data.Operations.count()) * 420);
    w.startElement(Balises::kRootCompte);
    WriteInfos(w, data);
    WritePrivateData(w, data, data.User.Crypt);
    WriteSchedules(w, data);
    WriteBudgets(w, data);
    WriteOperations(w, data);
    w.endElement(Balises::kRootCompte);
    return w.take();
}

bool SaveAccountDocument(const QByteArray &document, const QString &fileName, QString *error)
{
    BeginWait();
    const bool ok = WriteFileAtomically(fileName, document, error);
    EndWait();
    return ok;
}

// ---- The open account ---------------------------------------------------------------

void ShowOpenError()
{
    ShowMessageKind(QStringLiteral("Impossible d'ouvrir le fichier."), mtError, mbOK);
    auto &h = AccountHooks();
    if (DataObject) {
        DataObject->ClearOperations();
        DataObject->ClearSchedules();
        DataObject->ClearBudgets();
    }
    if (h.resetAccountView)
        h.resetAccountView();
    if (h.resetPeriodSelectors)
        h.resetPeriodSelectors();
    CurrentAccountFile.clear();
    if (h.openFailed)
        h.openFailed();
}

void BuildBalanceAlerts(QString &text)
{
    if (!DataObject)
        return;
    const U &u = DataObject->User;
    const auto &h = AccountHooks();
    const QString statement = h.statementText ? h.statementText() : QString();
    const Money f = DataObject->ComputeBalances(statement).Final;
    const auto d = Money::parse(u.DecouvertAutorise);
    const auto m = Money::parse(u.MontantMax);
    if (!d || !m)
        return; // left unchanged, as when the amounts are not numbers
    const QString sym = Money::CurrentCurrencySymbol();
    QString lines;
    if (u.AlerteDecAutorise && (f + *d).isNegative()) {
        lines += QStringLiteral("- El importe de descubierto autorizado (fijado a %1 %2) ha sido superado por %3 %4.")
                     .arg(d->toFixed(), sym, (f + *d).abs().toFixed(), sym);
        lines += QStringLiteral("\n\n");
    }
    if (u.AlerteMontantMax && f > *m) {
        lines += QStringLiteral("- El saldo máximo fijado a %1 %2 ha sido superado por %3 %4.")
                     .arg(m->toFixed(), sym, (f - *m).toFixed(), sym);
        lines += QStringLiteral("\n  Puede ahorrar o invertir.\n\n");
    }
    if (u.AlerteBudget && h.budgetAlertText)
        lines += h.budgetAlertText(u.AlerteBudgetDetail);
    if (!u.AlerteDecAutorise && !u.AlerteMontantMax && !u.AlerteBudget)
        text = QString();
    else
        text = lines.isEmpty() ? QStringLiteral("- No existe ninguna alerta.") : lines;
}

bool OpenAccountFile(const QString &fileName, QString &alertText)
{
    alertText.clear();
    auto &h = AccountHooks();
    if (!QFileInfo::exists(fileName)) {
        Ui()->showError(QStringLiteral("El archivo no existe"), fileName);
        return false;
    }
    BeginWait();
    struct WaitGuard { ~WaitGuard() { EndWait(); } } waitGuard;

    DataObject->ClearOperations();
    DataObject->ClearSchedules();
    DataObject->ClearBudgets();
    if (h.resetAccountView)
        h.resetAccountView();
    Ui()->progressBegin(QStringLiteral("Apertura de la cuenta en curso ..."),
                        {QStringLiteral("Lectura de vencimientos :"), QStringLiteral("Lectura de presupuestos :"),
                         QStringLiteral("Lectura de operaciones :")});
    struct ProgressGuard { ~ProgressGuard() { Ui()->progressEnd(); } } progressGuard;

    TAccountDocument doc;
    if (!doc.load(fileName)) {
        ShowOpenError();
        return false;
    }
    TAccountInfos infos;
    if (!doc.ReadInfos(infos)) {
        ShowMessageKind(QStringLiteral("Archivo no compatible con esta versión de ") + kProductName, mtWarning, mbOK);
        CurrentAccountFile.clear();
        if (h.openFailed)
            h.openFailed();
        return false;
    }
    if (!infos.Idc.trimmed().isEmpty() && infos.Idc != LastAccountPassword) {
        Ui()->progressEnd();
        if (!AskPassword(QStringLiteral("Esta cuenta está protegida por contraseña"), infos.Idc)) {
            CurrentAccountFile.clear();
            if (h.openFailed)
                h.openFailed();
            return false;
        }
    }
    LastAccountPassword = infos.Idc;

    TDataUtilisateur &u = DataObject->User;
    const int ns = doc.scheduleCount(), nb = doc.budgetCount(), no = doc.operationCount();
    if (!doc.ReadPrivateData(u, infos.Crypt, infos.Version) || !doc.ReadSchedules(DataObject->Echeances)) {
        ShowOpenError();
        return false;
    }
    Ui()->progressSet(0, ns, qMax(ns, 1));
    if (!doc.ReadBudgets(DataObject->Budgets)) {
        ShowOpenError();
        return false;
    }
    Ui()->progressSet(1, nb, qMax(nb, 1));
    if (!doc.ReadOperations(DataObject->Operations, &u)) {
        ShowOpenError();
        return false;
    }
    Ui()->progressSet(2, no, qMax(no, 1));

    u.Password = infos.Idc;
    u.Crypt = infos.Crypt;
    u.Group = infos.Group;
    Money::SetCurrentCurrencySymbol(u.CurrencyString.text());

    // Inserts or lists the due occurrences; a bad schedule date is reported
    // there and ends only the walk, not the opening.
    const QString dueText = GenerateDueOperations();
    if (h.refreshAfterOpen)
        h.refreshAfterOpen();
    QString balanceText;
    BuildBalanceAlerts(balanceText);

    if (h.opened)
        h.opened();
    AccountModified = false;
    if (h.addRecentDocument)
        h.addRecentDocument(fileName);

    if (balanceText == QLatin1String("- No existe ninguna alerta."))
        balanceText.clear();
    if (u.AlerteEcheances && !dueText.isEmpty())
        balanceText = balanceText.isEmpty() ? dueText : balanceText + QStringLiteral("\n\n") + dueText;
    alertText = balanceText;
    return true;
}

bool WriteAccountFile(const QString &fileName)
{
    if (!DataObject)
        return false;
    if (IsReadOnlyFile(fileName)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n")
                            + ReadOnlyFileMessage(QFileInfo(fileName).fileName()),
                        mtError, mbOK);
        return false;
    }
    const QByteArray document = BuildAccountDocument(*DataObject);
    QString error;
    if (!SaveAccountDocument(document, fileName, &error)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(fileName), error),
                        mtError, mbOK);
        return false;
    }
    if (!SavePath.isEmpty() && QFileInfo(SavePath).isDir()) {
        const QString target = QDir(SavePath).filePath(QFileInfo(fileName).fileName());
        if (QFileInfo(target).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath()
            && !WriteFileAtomically(target, document))
            ShowMessageKind(QStringLiteral("Impossible d'effectuer la sauvegarde automatique."), mtWarning, mbOK);
    }
    return true;
}

// ---- Summary of a file that is not open ------------------------------------------------

namespace {
// Reads INFOSDATA only and stops at its end: the account list reads every file
// of the folder, and the balance is all it needs.
class InfosOnlyHandler : public XmlHandler
{
public:
    int counts[dOkSolde + 2] = {};
    QString texts[dOkSolde + 2];
    int current = -1;
    bool sawSection = false;
    bool done = false;
    void startElement(QByteArrayView name) override
    {
        current = -1;
        for (int i = dVersion; i <= dSolde; ++i)
            if (name == kDocNames[i]) {
                ++counts[i];
                current = i;
                texts[i].clear();
            }
        for (int i = dSecInfos; i <= dSecCompte; ++i)
            if (name == kDocNames[i])
                sawSection = true;
    }
    void endElement(QByteArrayView name) override
    {
        current = -1;
        if (name == "INFOSDATA")
            done = true;
    }
    void characters(const XmlText &t) override
    {
        if (current >= 0)
            t.appendTo(texts[current]);
    }
    bool stopRequested() const override { return done; }
    QString single(int id) const { return counts[id] == 1 ? texts[id] : QString(); }
};
} // namespace

bool ReadAccountSummary(const QString &fileName, QString &balance, QString &group)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    InfosOnlyHandler h;
    const XmlParseResult r = ParseXml(data, h);
    if ((!r.ok && !h.done) || !h.sawSection)
        return false;
    const int version = parseIntDef(h.single(dVersion), 0);
    if (version != 0 && version != 1)
        return false;
    const bool crypt = parseBool(h.single(dCrypt)).value_or(false);
    const bool okSolde = parseBool(h.single(dOkSolde)).value_or(false);
    group = h.single(dGroup);
    QString solde = h.counts[dSolde] == 1 ? (version == 1 ? h.texts[dSolde] : escapedForm(h.texts[dSolde])) : QString();
    if (crypt)
        solde = UnscrambleText(solde);
    if (okSolde && !solde.isEmpty()) {
        balance = solde;
        return true;
    }
    return false;
}
