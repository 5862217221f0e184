#pragma once

#include "exportcancelled.h"

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

// How far long work has come, and the user's Cancel: every export, printing and the e-mail take
// one. The work tells it the pages done and the pages in all, on the thread that runs the work
// (a progress window lives there), and stops as soon as it answers false: because the callback
// said so (the window's Cancel) or because cancel() was called, from any thread. Copies share one
// cancel state, so a copy handed to a worker is stopped with the original.
class ExportProgress
{
public:
    using Callback = std::function<bool(int done, int total)>;

    ExportProgress()
        : m_cancelled(std::make_shared<std::atomic_bool>(false))
    { }
    // Any function (int done, int total) → bool; an empty one reports nowhere.
    template<typename Function>
        requires std::is_invocable_r_v<bool, Function &, int, int>
    ExportProgress(Function callback) // NOLINT(google-explicit-constructor): a lambda is one
        : m_callback(std::move(callback))
        , m_cancelled(std::make_shared<std::atomic_bool>(false))
    { }

    // Asks the work to stop at its next step. Safe from any thread.
    void cancel() const { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }

    // Tells how far the work is; false when it must stop. Once false, always false.
    bool report(int done, int total) const
    {
        if (isCancelled())
            return false;
        if (m_callback && !m_callback(done, total))
            cancel();
        return !isCancelled();
    }
    // The same, throwing ExportCancelled when the work must stop.
    void step(int done, int total) const
    {
        if (!report(done, total))
            throw ExportCancelled();
    }

private:
    Callback m_callback;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

// Reports progress and throws ExportCancelled when the user has asked to stop.
inline void reportProgress(const ExportProgress &progress, int done, int total)
{
    progress.step(done, total);
}
