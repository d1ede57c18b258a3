// Items made on a second thread a few batches ahead and used on the
// calling one: each is used once, in order, with what was made for it,
// whatever the count, and an error on either side leaves with its cause.

#include "made_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace morvo;

namespace {

// The i-th item: a length and contents of its own, so that an item used
// with a batch's leftovers from an earlier round shows.
std::vector<std::size_t> expected_item(std::size_t i) { return std::vector<std::size_t>(i % 5 + 1, i * 3 + 1); }

struct Uses {
    std::vector<std::size_t> used;
    bool every_item_as_made = true;
    bool made_beside = false;  // some item made on another thread
};

Uses run(std::size_t count, bool core_free)
{
    Uses run;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> beside = false;
    made_ahead<std::vector<std::size_t>>(
        count, core_free,
        [&](std::size_t i, std::vector<std::size_t>& item) {
            if (std::this_thread::get_id() != caller)
                beside = true;
            item.assign(i % 5 + 1, i * 3 + 1);
        },
        [&](std::size_t i, const std::vector<std::size_t>& item) {
            run.used.push_back(i);
            run.every_item_as_made = run.every_item_as_made && item == expected_item(i);
        });
    run.made_beside = beside;
    return run;
}

}  // namespace

TEST(MadeAhead, EveryItemIsUsedOnceInOrderWithWhatWasMadeForIt)
{
    // Around the thread's threshold and the batches' edges: 128 items a
    // batch, three batches.
    for (const std::size_t count : {0, 1, 255, 256, 257, 383, 384, 385, 1000, 5003}) {
        for (const bool core_free : {true, false}) {
            const Uses r = run(count, core_free);
            std::vector<std::size_t> in_order(count);
            for (std::size_t i = 0; i < count; ++i)
                in_order[i] = i;
            EXPECT_EQ(r.used, in_order) << count << (core_free ? " items, core free" : " items, core busy");
            EXPECT_TRUE(r.every_item_as_made) << count << (core_free ? " items, core free" : " items, core busy");
            // A second thread only for enough items, and only where the
            // other core has nothing else to do.
            EXPECT_EQ(r.made_beside, core_free && count >= items_worth_a_thread) << count << " items";
        }
    }
}

TEST(MadeAhead, AnErrorOnEitherSideLeavesWithItsCause)
{
    for (const bool core_free : {true, false}) {
        std::vector<std::size_t> used;
        EXPECT_THROW(
            {
                try {
                    made_ahead<int>(
                        1000, core_free,
                        [](std::size_t i, int& item) {
                            if (i == 700)
                                throw std::runtime_error("cannot make 700");
                            item = static_cast<int>(i);
                        },
                        [&](std::size_t i, const int&) { used.push_back(i); });
                } catch (const std::runtime_error& e) {
                    EXPECT_EQ(std::string(e.what()), "cannot make 700");
                    throw;
                }
            },
            std::runtime_error);
        // Every item before the failed one was used, in order, as when
        // they are made and used one by one: what was drawn before an
        // error is kept.
        std::vector<std::size_t> before(700);
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = i;
        EXPECT_EQ(used, before) << (core_free ? "core free" : "core busy");

        std::atomic<std::size_t> furthest_made = 0;
        EXPECT_THROW(made_ahead<int>(
                         5000, core_free,
                         [&](std::size_t i, int& item) {
                             furthest_made = std::max<std::size_t>(furthest_made, i);
                             item = static_cast<int>(i);
                         },
                         [](std::size_t i, const int&) {
                             if (i == 300)
                                 throw std::runtime_error("cannot use 300");
                         }),
                     std::runtime_error);
        // The maker stopped within the batches it may run ahead.
        EXPECT_LT(furthest_made, 300U + made_ahead_batch_count * made_ahead_batch_size);
    }
}
