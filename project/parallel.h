// Independent jobs on a pool of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace fundo {

// Runs job(0) ... job(count - 1), each once, on `threads` threads (0: one
// per core). The queue is the range of indices itself: a thread takes the
// next index when it is free, so nothing waits in memory. When `cancel` is
// set no further job starts (those running end); false then. `progress`
// (may be empty) hears the number of jobs done after each one, from the
// thread that did it, one call at a time. An exception in a job stops the
// others from starting and is thrown again here once every thread has ended.
bool ParallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t index)>& job,
                 const std::atomic<bool>* cancel = nullptr,
                 const std::function<void(std::size_t done)>& progress = {});

// The threads ParallelFor uses for `threads` 0: one per core, at least one.
unsigned DefaultThreads();

}  // namespace fundo
