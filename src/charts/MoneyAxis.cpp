/*
 * Works out a rounded range, its evenly spaced ticks and their labels for chart amounts, entirely
 * in whole cents so that no tick drifts by a rounding error.
 */
#include "charts/MoneyAxis.h"

#include <algorithm>

namespace {

// Rounds down / up to a multiple of `step` (cents, step > 0).
qint64 floorTo(qint64 value, qint64 step)
{
    // Integer division drops the fraction towards zero, so a negative value with a remainder needs
    // one step more: -250 by 100 gives -2, then -3, so -300.
    const qint64 q = value / step;
    return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}
qint64 ceilTo(qint64 value, qint64 step)
{
    const qint64 q = value / step;
    return (value % step != 0 && value > 0 ? q + 1 : q) * step;
}

} // namespace

MoneyAxis moneyAxis(Money lo, Money hi, bool fromZero, int maxSteps)
{
    // Amounts stay within +-kMaxCents * a few; far from the 64-bit ends.
    const qint64 limit = Money::kMaxCents * 4;
    qint64 a = std::clamp(std::min(lo.cents(), hi.cents()), -limit, limit);
    qint64 b = std::clamp(std::max(lo.cents(), hi.cents()), -limit, limit);
    maxSteps = std::max(1, maxSteps);
    MoneyAxis axis;
    if (a == b) {
        axis.min = Money::fromCents(a - 100);
        axis.max = Money::fromCents(b + 100);
        axis.ticks = {axis.min, Money::fromCents(a), axis.max};
    } else {
        if (fromZero) {
            a = std::min<qint64>(a, 0);
            b = std::max<qint64>(b, 0);
        }
        qint64 step = 1;
        // Tries 1, 2, 5, 10, 20, 50 and so on until the rounded range fits. For 0 to 1234 cents
        // and 8 steps, 100 needs 13 and 200 needs 7, so the ticks run from 0 to 1400.
        for (qint64 power = 1;; power *= 10) {
            bool found = false;
            for (const qint64 m : {1, 2, 5}) {
                step = m * power;
                if ((ceilTo(b, step) - floorTo(a, step)) / step <= maxSteps) {
                    found = true;
                    break;
                }
            }
            if (found || power > limit)
                break;
        }
        const qint64 first = floorTo(a, step), last = ceilTo(b, step);
        axis.min = Money::fromCents(first);
        axis.max = Money::fromCents(last);
        for (qint64 t = first; t <= last; t += step)
            axis.ticks.append(Money::fromCents(t));
    }
    for (const Money &t : std::as_const(axis.ticks))
        axis.labels.append(t.toNumber());
    return axis;
}
