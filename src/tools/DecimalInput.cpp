#include "tools/DecimalInput.h"

#include <cmath>

bool readDecimalInput(const QString &text, qsizetype maxLength, SignInput sign, long double *value)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.size() > maxLength)
        return false;
    int digits = 0;
    int points = 0;
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t[k];
        // isDigit() also accepts digits of other scripts; the second test keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (!(sign == SignInput::Allowed && k == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}
