#include "project/parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fundo {

unsigned DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

bool ParallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job,
                 const std::atomic<bool>* cancel, const std::function<void(std::size_t)>& progress) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> done{0};
    // Guards the progress calls (with the count they hear) and error; taken
    // once a job only when someone listens.
    std::mutex lock;
    std::exception_ptr error;
    auto stopped = [&] { return failed.load() || (cancel && cancel->load()); };
    auto work = [&] {
        while (!stopped()) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) {
                return;
            }
            try {
                job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(lock);
                if (!error) {
                    error = std::current_exception();
                }
                failed = true;
                return;
            }
            if (progress) {
                const std::lock_guard<std::mutex> hold(lock);
                progress(++done);
            } else {
                ++done;
            }
        }
    };
    const unsigned n = static_cast<unsigned>(
        std::min<std::size_t>(threads == 0 ? DefaultThreads() : threads, std::max<std::size_t>(count, 1)));
    std::vector<std::thread> pool;
    pool.reserve(n > 0 ? n - 1 : 0);
    for (unsigned t = 1; t < n; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started do the work
        }
    }
    work();  // the calling thread is one of the pool
    for (auto& t : pool) {
        t.join();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return done == count;
}

}  // namespace fundo
