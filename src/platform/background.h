#pragma once

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/action_guard.h"
#include "platform/stop_token.h"

namespace tulvex::platform {

// The one way slow work leaves the GUI thread: it runs on Qt's thread pool and its result comes
// back on the GUI thread to the object that asked (`context`), or nowhere if that object is gone
// by then.
//
// The result is delivered through a QFutureWatcher that is a child of `context`, not through
// QFuture::then(context, ...): in Qt 6.4 that asserts when the context dies first, and reads the
// context's QPointer from the worker thread. The work and its result travel in a hand-off of our
// own, published with release/acquire atomics, so the order of memory accesses is the program's
// to prove (Qt's own locks are invisible to ThreadSanitizer when Qt is not built with it).
class Background {
public:
    // Mostly waiting for outside programs, so more threads than cores: a minute-long scanner
    // listing must not hold up a generation.
    explicit Background(int max_threads = 8) { pool_.setMaxThreadCount(max_threads); }
    ~Background() { stop_and_wait(); }

    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    const StopToken& stop_token() const { return token_; }

    // Runs `work(stop_token)` on the pool; `done(result)` (or `done()` for no result) runs later
    // on `context`'s thread if `context` still exists. Whatever `work` throws becomes its result
    // through `failed(message)` (a result of the same type; nothing for no result), so a fault in
    // outside input ends that task, not the program. `work` must not touch `context`.
    template <typename Work, typename Done, typename Failed>
    void run(QObject* context, Work work, Done done, Failed failed)
    {
        using Result = std::invoke_result_t<Work&, const StopToken&>;
        auto handoff = std::make_shared<Handoff<Work, Result>>(std::move(work), token_);
        auto* watcher = new QFutureWatcher<void>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, held = Held<Work, Result>{handoff}, done = std::move(done),
                          failed = std::move(failed)]() mutable {
                             watcher->deleteLater();
                             Handoff<Work, Result>& h = *held.handoff;
                             if (!h.finished.load(std::memory_order_acquire))
                                 return;
                             if constexpr (std::is_void_v<Result>) {
                                 if (h.failure)
                                     failed(*h.failure);
                                 else
                                     done();
                             } else {
                                 if (h.failure)
                                     done(failed(*h.failure));
                                 else
                                     done(*h.result);
                             }
                         });
        watcher->setFuture(submit(handoff));
    }

    // Runs `work(stop_token)` on the pool with no result to deliver; what it throws is logged.
    template <typename Work>
    void start(Work work)
    {
        using Result = std::invoke_result_t<Work&, const StopToken&>;
        submit(std::make_shared<Handoff<Work, Result>>(std::move(work), token_));
    }

    // Tells running work to stop (their outside programs are killed) and waits for all of it.
    void stop_and_wait()
    {
        token_.request_stop();
        pool_.waitForDone();
        ended_->load(std::memory_order_acquire);
    }

    // Waits until no work runs; false when some still does after `timeout_ms`.
    bool wait_for_done(int timeout_ms)
    {
        const bool done = pool_.waitForDone(timeout_ms);
        ended_->load(std::memory_order_acquire);
        return done;
    }

private:
    template <typename Work, typename Result>
    struct Handoff {
        Handoff(Work w, StopToken t) : work(std::move(w)), token(std::move(t)) {}
        std::optional<Work> work;
        StopToken token;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
        std::optional<QString> failure;  // what the work threw, in words
        std::atomic<bool> finished{false};
    };

    // The GUI side's hold on a hand-off. Letting go may free it (when the work has ended and the
    // pool has let go first): the end is acquired first, so all the work's accesses come before.
    template <typename Work, typename Result>
    struct Held {
        std::shared_ptr<Handoff<Work, Result>> handoff;
        Held(std::shared_ptr<Handoff<Work, Result>> h) : handoff(std::move(h)) {}
        Held(Held&&) noexcept = default;
        Held(const Held&) = default;
        ~Held()
        {
            if (handoff)
                handoff->finished.load(std::memory_order_acquire);
        }
    };

    // A task of the pool. Everything it holds is written before it is armed, and read after, so
    // the hand-over through the pool's (uninstrumented) queue is ordered by this program's own
    // atomic; the future it finishes tells the watcher.
    class Task final : public QRunnable {
    public:
        Task(std::function<void()> body, QFutureInterface<void> future)
            : body_(std::move(body)), future_(std::move(future))
        {
        }
        void arm() { armed_.store(true, std::memory_order_release); }
        void run() override
        {
            armed_.load(std::memory_order_acquire);
            body_();
            body_ = nullptr;
            future_.reportFinished();
        }

    private:
        std::atomic<bool> armed_{false};
        std::function<void()> body_;
        QFutureInterface<void> future_;
    };

    template <typename H>
    QFuture<void> submit(const std::shared_ptr<H>& handoff)
    {
        QFutureInterface<void> future;
        future.reportStarted();
        auto* task = new Task(
            [handoff, ended = ended_] {
                using Result = decltype((*handoff->work)(handoff->token));
                try {
                    if constexpr (std::is_void_v<Result>)
                        (*handoff->work)(handoff->token);
                    else
                        handoff->result.emplace((*handoff->work)(handoff->token));
                } catch (...) {
                    report_escaped_exception("background work");
                    handoff->failure = escaped_exception_text();
                }
                // What the work held (copies of the caller's values) goes before its end is
                // published.
                handoff->work.reset();
                handoff->finished.store(true, std::memory_order_release);
                ended->fetch_add(1, std::memory_order_release);
            },
            future);
        task->arm();
        pool_.start(task);
        return future.future();
    }

    QThreadPool pool_;
    StopToken token_;
    // Counts ended work; read with acquire after waiting, so all of it is ordered before.
    std::shared_ptr<std::atomic<int>> ended_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace tulvex::platform
