#pragma once

#include <QString>

// How an operation that may fail in an expected way ended: done, cancelled by the user, or
// failed, with the reason in the program's words, ready to show. Returned instead of an empty
// text meaning success.
class [[nodiscard]] Outcome
{
public:
    Outcome() = default; // done
    static Outcome done() { return Outcome(); }
    static Outcome failed(const QString &reason) { return Outcome(State::Failed, reason); }
    // The user stopped the work; reason tells them so ("Export byl přerušen.").
    static Outcome cancelled(const QString &reason) { return Outcome(State::Cancelled, reason); }

    bool ok() const { return m_state == State::Done; }
    explicit operator bool() const { return ok(); }
    bool wasCancelled() const { return m_state == State::Cancelled; }
    bool hasFailed() const { return m_state == State::Failed; }
    // Why it did not end as done; empty when it did.
    const QString &reason() const { return m_reason; }

private:
    enum class State { Done, Cancelled, Failed };
    Outcome(State state, const QString &reason)
        : m_state(state)
        , m_reason(reason)
    { }

    State m_state = State::Done;
    QString m_reason;
};
