#pragma once

#include "model/UserPrompts.h"

#include <QString>
#include <functional>

// A progress window of one bar for the length of a scope, for work long
// enough to be worth it (`shown` false: nothing is shown). `reporter()` gives
// the function a headless reader calls with how far it went.
class ProgressScope
{
public:
    ProgressScope(UserPrompts &prompts, bool shown, const QString &title, const QString &bar)
        : m_prompts(prompts), m_shown(shown)
    {
        if (m_shown)
            m_prompts.progressBegin(title, {bar});
    }
    ~ProgressScope()
    {
        if (m_shown)
            m_prompts.progressEnd();
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    std::function<void(qint64, qint64)> reporter()
    {
        if (!m_shown)
            return {};
        return [this](qint64 done, qint64 total) { m_prompts.progressSet(0, done, total); };
    }

private:
    UserPrompts &m_prompts;
    bool m_shown;
};
