#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tulvex::platform {

// Asked by slow work, and by every outside program it runs, whether to give up. Copies share
// one flag; the application sets it when it closes.
class StopToken {
public:
    bool stop_requested() const { return flag_->load(); }
    void request_stop() const { flag_->store(true); }
    // For the process runner's `should_stop`.
    std::function<bool()> as_function() const
    {
        return [flag = flag_] { return flag->load(); };
    }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

// The one way slow work leaves the GUI thread: it runs on this pool and its result comes back on
// the GUI thread to the object that asked (`context`), or nowhere if that object is gone by then.
//
// The result is delivered through a QFutureWatcher that is a child of `context`, not through
// QFuture::then(context, ...): in Qt 6.4 that asserts when the context dies first, and reads the
// context's QPointer from the worker thread.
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
    // on `context`'s thread if `context` still exists. `work` must not throw and must not touch
    // `context`.
    template <typename Work, typename Done>
    void run(QObject* context, Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&, const StopToken&>;
        auto* watcher = new QFutureWatcher<Result>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, done = std::move(done)]() mutable {
                             watcher->deleteLater();
                             if constexpr (std::is_void_v<Result>)
                                 done();
                             else
                                 done(watcher->result());
                         });
        watcher->setFuture(QtConcurrent::run(&pool_, [work = std::move(work), token = token_]() mutable {
            return work(token);
        }));
    }

    // Tells running work to stop (their outside programs are killed) and waits for all of it.
    void stop_and_wait()
    {
        token_.request_stop();
        pool_.waitForDone();
    }

    // Waits until no work runs; false when some still does after `timeout_ms`.
    bool wait_for_done(int timeout_ms) { return pool_.waitForDone(timeout_ms); }

    // How much work is running or waiting.
    int active() const { return pool_.activeThreadCount(); }

private:
    QThreadPool pool_;
    StopToken token_;
};

}  // namespace tulvex::platform
