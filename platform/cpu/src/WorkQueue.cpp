#include "WorkQueue.h"

#include <utility>

namespace orvacpu {

void WorkQueue::Push(unsigned long long stream, Work work) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    items_.push_back({stream, std::move(work)});
}

void WorkQueue::RunFor(unsigned long long stream) {
    std::lock_guard<std::mutex> running(runMutex_);
    Take(stream);
    for (Item& item : running_) item.work();
    running_.clear();  // keeps its capacity for the next drain
}

void WorkQueue::Take(unsigned long long stream) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // One past the last item of the stream, and one past the last default-stream item before it.
    std::size_t end = items_.size();
    std::size_t prefix = end;
    if (stream != 0) {
        while (end > 0 && items_[end - 1].stream != stream) --end;
        prefix = end;
        while (prefix > 0 && items_[prefix - 1].stream != 0) --prefix;
    }
    if (prefix == items_.size()) {
        running_.swap(items_);  // all of it; the queue gets the empty buffer of the last drain
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i < prefix || (i < end && items_[i].stream == stream)) {
            running_.push_back(std::move(items_[i]));
        } else if (kept++ != i) {
            items_[kept - 1] = std::move(items_[i]);
        }
    }
    items_.erase(items_.begin() + static_cast<long>(kept), items_.end());
}

}  // namespace orvacpu
