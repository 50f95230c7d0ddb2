#pragma once

// Reading a decimal number typed in a field of the calculators: digits, at
// most one decimal comma (or point), and a leading sign when `sign` allows it.

#include <QString>

enum class SignInput { Refused, Allowed };

// False for an empty text, one longer than `maxLength` after trimming, or a
// text with any other character.
bool readDecimalInput(const QString &text, qsizetype maxLength, SignInput sign, long double *value);
