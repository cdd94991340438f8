/*
 * Passes one finished letter from the thread that makes it to a thread that wants it. A
 * Reservation marks the letter as being made, then delivers it or gives it up, while take waits
 * for either. The identity, the letter and the making flag change together under one mutex, and
 * each change wakes the waiters.
 */
#include "generate/letter_shelf.h"

#include <chrono>

namespace tulvex::generate {

LetterShelf::Reservation::Reservation(LetterShelf* shelf, LetterIdentity identity)
    : shelf_(shelf), identity_(std::move(identity))
{
    if (shelf_ != nullptr)
        shelf_->begin(identity_);
}

LetterShelf::Reservation::~Reservation()
{
    if (shelf_ != nullptr)
        shelf_->abandon(identity_);
}

void LetterShelf::Reservation::put(Letter letter)
{
    if (shelf_ == nullptr)
        return;
    shelf_->put(identity_, std::move(letter));
    // Keeps the destructor from calling abandon, which could end a newer making of the same
    // identity.
    shelf_ = nullptr;
}

bool LetterShelf::making() const
{
    const std::lock_guard lock(mutex_);
    return making_;
}

void LetterShelf::begin(const LetterIdentity& identity)
{
    const std::lock_guard lock(mutex_);
    held_ = identity;
    made_.reset();
    making_ = true;
    changed_.notify_all();
}

void LetterShelf::put(const LetterIdentity& identity, Letter letter)
{
    const std::lock_guard lock(mutex_);
    // Another letter was begun meanwhile, or the shelf cleared: this one comes too late and is
    // dropped.
    if (identity != held_)
        return;
    made_ = std::move(letter);
    making_ = false;
    changed_.notify_all();
}

void LetterShelf::abandon(const LetterIdentity& identity)
{
    const std::lock_guard lock(mutex_);
    if (identity != held_)
        return;
    making_ = false;
    changed_.notify_all();
}

std::optional<Letter> LetterShelf::take(const LetterIdentity& identity, const platform::StopToken& stop)
{
    std::unique_lock lock(mutex_);
    // Woken when the letter is made or given up; the stop is looked at every so often.
    while (identity == held_ && making_ && !stop.stop_requested())
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    // The wait can also end because the letter was replaced or given up.
    if (identity != held_ || !made_ || stop.stop_requested())
        return std::nullopt;
    // A copy, so the same letter can be taken again.
    return made_;
}

void LetterShelf::clear()
{
    const std::lock_guard lock(mutex_);
    held_.clear();
    made_.reset();
    making_ = false;
    changed_.notify_all();
}

}  // namespace tulvex::generate
