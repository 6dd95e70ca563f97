#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

/// What a recorder (the log, the audio engine, the host, the trace) keeps of a run: the newest
/// entries, up to a capacity, so that a long run costs bounded memory. Tests read it like a
/// vector; `dropped()` tells how many of the oldest entries are gone.
template <class T>
class Recording {
public:
    /// The default number of entries kept.
    static constexpr std::size_t kDefaultCapacity = 50000;

    explicit Recording(std::size_t capacity = kDefaultCapacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

    /// Keeps `item`, forgetting the oldest entry when full.
    void push_back(T item) {
        if (items_.size() >= capacity_) {
            items_.pop_front();
            ++dropped_;
        }
        items_.push_back(std::move(item));
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
    }
    /// Forgets every entry (the count of dropped ones too).
    void clear() {
        items_.clear();
        dropped_ = 0;
    }
    /// Changes the capacity, forgetting the oldest entries beyond it.
    void setCapacity(std::size_t capacity) {
        capacity_ = std::max<std::size_t>(capacity, 1);
        while (items_.size() > capacity_) {
            items_.pop_front();
            ++dropped_;
        }
    }
    std::size_t capacity() const { return capacity_; }
    /// How many entries were forgotten to stay within the capacity.
    std::size_t dropped() const { return dropped_; }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T& front() const { return items_.front(); }
    const T& back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    /// The entries as a vector (for comparisons in tests).
    std::vector<T> toVector() const { return std::vector<T>(items_.begin(), items_.end()); }
    bool operator==(const std::vector<T>& other) const {
        return items_.size() == other.size() && std::equal(items_.begin(), items_.end(), other.begin());
    }

private:
    std::deque<T> items_;
    std::size_t capacity_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
