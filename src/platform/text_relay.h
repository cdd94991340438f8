#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>

namespace tulvex::platform {

// Carries texts (a worker's progress) to `receive` on the thread the relay lives on, in the order
// they were posted. The texts wait in a queue of its own under a std::mutex and only an empty
// wake-up event goes through Qt, one at a time, made beforehand on the relay's own thread: nothing
// a worker made reaches the GUI thread ordered by Qt's locks alone, which ThreadSanitizer cannot
// see (an application's event filter reads every event). Texts still waiting when the relay is
// deleted are dropped.
class TextRelay final : public QObject {
public:
    TextRelay(std::function<void(const QString&)> receive, QObject* parent);

    // From any thread.
    void post(const QString& text);

    ~TextRelay() override;

protected:
    bool event(QEvent* event) override;

private:
    std::function<void(const QString&)> receive_;
    std::mutex mutex_;
    std::deque<QString> pending_;
    // The next wake-up, made on the relay's thread; null while one is on its way.
    QEvent* wake_up_ = nullptr;
};

}  // namespace tulvex::platform
