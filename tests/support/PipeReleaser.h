// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// For the length of a test, lets a reader stuck on one of the pipes go, and tells whether
// there was one: a thread of this process waiting in the kernel for a pipe's writer (Linux
// names that wait wait_for_partner). A reader that waits is caught as it waits, whatever
// the time, and the test goes on to fail instead of hanging.
class PipeReleaser {
  public:
    explicit PipeReleaser(std::vector<std::string> pipes)
        : thread_([this, pipes = std::move(pipes)] {
              while (!done_) {
                  if (aReaderWaits()) {
                      waited_ = true;
                      for (const std::string &pipe : pipes)
                          if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                              ::close(fd); // a writer came and went: the reader sees the end
                  }
                  std::this_thread::yield();
              }
          })
    {
    }
    ~PipeReleaser()
    {
        done_ = true;
        thread_.join();
    }
    PipeReleaser(const PipeReleaser &) = delete;
    PipeReleaser &operator=(const PipeReleaser &) = delete;

    bool aReaderWaited() const { return waited_; }

  private:
    static bool aReaderWaits()
    {
        std::error_code error;
        for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::ifstream wchan(task.path() / "wchan");
            std::string where;
            if (std::getline(wchan, where) && where == "wait_for_partner")
                return true;
        }
        return false;
    }

    std::atomic<bool> done_ = false;
    std::atomic<bool> waited_ = false;
    std::thread thread_;
};
