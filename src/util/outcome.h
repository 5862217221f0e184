#pragma once

#include <QString>

// How an operation that may fail in an expected way ended: done, or failed with the reason in the
// program's words, ready to show. Returned instead of an empty text meaning success.
class [[nodiscard]] Outcome
{
public:
    static Outcome done() { return Outcome(); }
    static Outcome failed(const QString &reason)
    {
        Outcome outcome;
        outcome.m_failed = true;
        outcome.m_reason = reason;
        return outcome;
    }
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &reason() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
