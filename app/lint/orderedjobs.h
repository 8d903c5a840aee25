#pragma once

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <optional>
#include <vector>

// Runs `work(index)` for every index below `count` on `jobs` threads and
// hands each result to `take(index, result)` on the calling thread in the
// order of the indexes, each as soon as it and every one before it are done,
// so what `take` prints reads exactly as one thread would print it. With one
// job (or one index) everything runs on the calling thread.
// `work` runs on several threads at once: it must touch nothing shared that
// it changes.
template <typename Result, typename Work, typename Take>
void runInOrder(int count, int jobs, const Work& work, const Take& take)
{
    if (jobs <= 1 || count <= 1) {
        for (int index = 0; index < count; ++index) {
            Result result = work(index);
            take(index, result);
        }
        return;
    }
    std::vector<std::optional<Result>> done(static_cast<size_t>(count));
    QMutex lock;
    QWaitCondition ready;
    std::atomic<int> next { 0 };
    QThreadPool pool;
    pool.setMaxThreadCount(jobs);
    for (int job = 0; job < std::min(jobs, count); ++job)
        pool.start([&] {
            for (int index = next++; index < count; index = next++) {
                Result result = work(index);
                const QMutexLocker locked(&lock);
                done[size_t(index)] = std::move(result);
                ready.wakeAll();
            }
        });
    for (int index = 0; index < count; ++index) {
        QMutexLocker locked(&lock);
        while (!done[size_t(index)])
            ready.wait(&lock);
        Result result = std::move(*done[size_t(index)]);
        done[size_t(index)].reset();
        locked.unlock();
        take(index, result);
    }
    pool.waitForDone();
}
