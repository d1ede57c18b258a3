#pragma once

// Work split between two threads in a pipeline: a second thread makes the
// items (a measurement's place on the net, a great circle's points) a few
// batches ahead, while the calling thread uses them (draws them) one after
// the other, in their order. What is drawn is therefore the same as when
// one thread makes and uses each item in turn, which is what happens where
// no thread can be started and for a few items, not worth a thread.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvo {

// Fewer items than this are made on the calling thread.
inline constexpr std::size_t items_worth_a_thread = 256;

// Items are handed over in batches, the maker at most two batches ahead.
inline constexpr std::size_t made_ahead_batch_size = 128;
inline constexpr std::size_t made_ahead_batch_count = 3;

template <typename Item>
struct MadeAheadBatch {
    std::vector<Item> items = std::vector<Item>(made_ahead_batch_size);
    bool made = false;
    std::size_t count = 0;         // of items made
    std::exception_ptr failure;  // what stopped the making after them
};

// make(i, item) fills item with the i-th item, reusing what it holds;
// use(i, item) takes it. An exception thrown by either stops both threads
// and leaves made_ahead, every item before the one that failed used, as
// one by one; make is not called again once use has thrown.
// Where the processor's other core is kept busy already (by a surface
// that deflates what it is given), a thread of our own would only take
// turns with it: core_free says whether it is.
template <typename Item, typename Make, typename Use>
void made_ahead(std::size_t count, bool core_free, Make make, Use use)
{
    constexpr std::size_t batch_size = made_ahead_batch_size;
    constexpr std::size_t batch_count = made_ahead_batch_count;

    const auto one_by_one = [&] {
        Item item{};
        for (std::size_t i = 0; i < count; ++i) {
            make(i, item);
            use(i, item);
        }
    };
    if (!core_free || count < items_worth_a_thread) {
        one_by_one();
        return;
    }

    using Batch = MadeAheadBatch<Item>;
    std::vector<Batch> batches(batch_count);
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;

    const auto make_all = [&] {
        for (std::size_t first = 0, b = 0; first < count; first += batch_size, b = (b + 1) % batch_count) {
            Batch& batch = batches[b];
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || !batch.made; });
                if (stopped)
                    return;
            }
            std::size_t made = 0;
            std::exception_ptr failure;
            try {
                for (std::size_t i = first; i < count && i < first + batch_size; ++i, ++made)
                    make(i, batch.items[i - first]);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                batch.count = made;
                batch.failure = failure;
                batch.made = true;
            }
            changed.notify_all();
            if (failure)
                return;
        }
    };

    std::thread maker;
    try {
        maker = std::thread(make_all);
    } catch (const std::system_error&) {
        one_by_one();
        return;
    }
    // The maker is told to stop and waited for however this is left.
    struct Joined {
        std::thread& thread;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stopped;
        ~Joined()
        {
            {
                const std::lock_guard lock(mutex);
                stopped = true;
            }
            changed.notify_all();
            thread.join();
        }
    } joined{maker, mutex, changed, stopped};

    for (std::size_t first = 0, b = 0; first < count; first += batch_size, b = (b + 1) % batch_count) {
        Batch& batch = batches[b];
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return batch.made; });
        }
        for (std::size_t j = 0; j < batch.count; ++j)
            use(first + j, batch.items[j]);
        if (batch.failure)
            std::rethrow_exception(batch.failure);
        {
            const std::lock_guard lock(mutex);
            batch.made = false;
        }
        changed.notify_all();
    }
}

}  // namespace morvo
