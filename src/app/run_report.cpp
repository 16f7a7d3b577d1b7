// `pinlight report`: plays balls with the built-in player in worker
// processes (one per core unless --jobs says), gathers them and writes the
// table's page for its designer.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runs.h"
#include "app/table_report.h"

namespace pinlight {

namespace {

// The parent's view of one child: fd is the read end of its pipe and turns -1 at end of file,
// while pid stays for waitpid.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // a line not yet whole
};

// Writes every byte or gives up (the parent went away).
void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A pipe may accept only part of the text, so the loop goes on from the first unwritten byte.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// Ball i is played with seed + i, whichever process gets it, so the number of jobs does not change
// which balls are played. Returns 2 without a table name, 1 on a failure and 0 once the page is
// written.
int runReport(const Options& opt) {
  if (opt.scene.empty()) {
    std::fprintf(stderr, "pinlight: report needs --table NAME (the table to play)\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const int balls = opt.reportBalls;
  // The first ball is played here: it names the table's devices and missions for the page.
  // Its decoded assets go to every worker with the fork, so no worker decodes
  // the table's pictures, models and sounds again.
  TableLayout layout;
  std::vector<BallResult> results;
  pl::engine::AssetRegistry shelf(opt.assets);
  results.push_back(playReportBall(opt.assets, opt.scene, opt.seed, opt.skill, &layout, &shelf));
  if (layout.table.empty()) {
    std::fprintf(stderr, "pinlight: report: %s is not a table with a game manager (see --help for the tables)\n",
                 opt.scene.c_str());
    return 1;
  }
  int jobs = opt.jobs > 0 ? opt.jobs : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which becomes 1 here. With a single ball the minimum is 0
  // and jobs is again 1, but the loop below then forks nothing.
  jobs = std::max(1, std::min(jobs, balls - 1));
  // Text still buffered at the fork would be copied into each child and printed again by the
  // child's own flush.
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<Worker> workers;
  for (int w = 0; w < jobs && balls > 1; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) {
      std::perror("pinlight: report: pipe");
      return 1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("pinlight: report: fork");
      return 1;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // Balls are dealt out in turn, ball 0 being done already: with 10 balls and 3 jobs, worker 0
      // plays 1, 4 and 7, worker 1 plays 2, 5 and 8, and worker 2 plays 3, 6 and 9.
      for (int i = 1 + w; i < balls; i += jobs)
        writeAll(fds[1], encodeBall(playReportBall(opt.assets, opt.scene, opt.seed + static_cast<std::uint64_t>(i),
                                                   opt.skill, nullptr, &shelf)) + "\n");
      ::close(fds[1]);
      // _exit skips the stdio flush, so it is done by hand.
      std::fflush(nullptr);
      ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has given up its write end by now; while it held one, read would never report the
    // end of this pipe.
    workers.push_back({pid, fds[0], {}});
  }

  int lastTenth = 0;
  std::vector<pollfd> polls;
  while (true) {
    // Rebuilt on each pass so that closed pipes drop out; the loop ends when none is left.
    polls.clear();
    for (const Worker& w : workers)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) continue;
    for (const pollfd& p : polls) {
      // A pipe whose writer has closed can report POLLHUP without POLLIN, and the read of 0 bytes
      // that follows retires the worker.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
      char buf[65536];
      const ssize_t n = ::read(w.fd, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      if (n < 0) continue;
      w.pending.append(buf, static_cast<std::size_t>(n));
      // One read may bring several lines or part of one; the unfinished tail waits in pending for
      // the next read.
      for (std::size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
        BallResult b;
        // Results are stored as they arrive, not in seed order. A line that does not decode is
        // left out and shows up in the count below.
        if (decodeBall(w.pending.substr(0, nl), b)) results.push_back(std::move(b));
        w.pending.erase(0, nl + 1);
      }
      // With 25 balls, 5 results give 50 / 25 = 2 and print a line; 6 and 7 still give 2 and print
      // nothing.
      const int tenth = static_cast<int>(10 * results.size() / static_cast<std::size_t>(balls));
      if (tenth > lastTenth) {
        lastTenth = tenth;
        std::fprintf(stderr, "report: %zu of %d balls\n", results.size(), balls);
      }
    }
  }
  int failedWorkers = 0;
  // Waiting comes after all pipes are drained, since a child blocked on a full pipe could not
  // exit.
  for (const Worker& w : workers) {
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The count is needed besides the exit status: writeAll gives up silently, so a worker that lost
  // balls still exits with 0.
  if (failedWorkers || static_cast<int>(results.size()) != balls) {
    std::fprintf(stderr, "pinlight: report: %d worker processes failed; %zu of %d balls came back\n", failedWorkers,
                 results.size(), balls);
    return 1;
  }
  const std::string out = opt.reportOut.empty() ? "report-" + opt.scene + ".html" : opt.reportOut;
  std::ofstream file(out, std::ios::binary);
  file << reportPage(layout, results, opt.seed, opt.skill, jobs, wall);
  // Flushing brings out a failed open or a failed write before success is reported.
  if (!file.flush()) {
    std::fprintf(stderr, "pinlight: report: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("report: %d balls on %s in %.1f s (%d processes): %s\n", balls, opt.scene.c_str(), wall, jobs,
              out.c_str());
  return 0;
}

}  // namespace pinlight
