#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "generate/pipeline.h"
#include "platform/stop_token.h"

namespace tulvex::generate {

// The letter made ahead of a click, by the live letter, for the generation of that very letter to
// take instead of photographing its page again: the letter's identity is the key, so anything that
// shapes the page (a field, the kind, the relation, the signature) makes it another letter. Holds
// one letter at a time. Any thread.
class LetterShelf {
public:
    // The making of one letter (an earlier one's goes): from the reservation on, a generation of the
    // same letter waits for it. Whatever way its maker leaves (a failure, a stop, a throw), the
    // reservation is given up when it goes unless the letter was put. On no shelf it does nothing.
    class Reservation {
    public:
        Reservation(LetterShelf* shelf, LetterIdentity identity);
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        // It is made; kept unless another letter was begun meanwhile.
        void put(Letter letter);

    private:
        LetterShelf* shelf_;
        LetterIdentity identity_;
    };

    // The letter `identity`: at once when made, once made when it is being made; nullopt when it
    // is neither, or when stopped first.
    std::optional<Letter> take(const LetterIdentity& identity, const platform::StopToken& stop);
    // Nothing kept (another customer's form).
    void clear();
    // A letter is being made now (for tests).
    bool making() const;

private:
    void begin(const LetterIdentity& identity);
    void put(const LetterIdentity& identity, Letter letter);
    void abandon(const LetterIdentity& identity);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    LetterIdentity held_;
    std::optional<Letter> made_;
    bool making_ = false;
};

}  // namespace tulvex::generate
