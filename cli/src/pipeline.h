// The threads of `sorn-cli --jsonl`: requests solved side by side, answers written in input order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "json_lines.h"
#include "modes.h"

namespace sorn::cli {

// Lines read but not yet written: at most this many per solving thread, and while more than BytesInFlight bytes
// of lines and answers are held, no further line is let in (one line always is, however long). A reader that found
// no room waits until the lines in flight are down to half the most, so that it wakes once for many lines.
inline constexpr std::size_t LinesInFlightPerThread = 8;
inline constexpr std::size_t BytesInFlight = std::size_t{16} << 20;
// One reader parses every line; beyond this many solving threads it cannot keep them busy.
inline constexpr std::size_t MaxThreads = 8;

// The answers made by worker threads while the calling thread reads and parses (and solves waiting requests too
// while it has no room for another line). Lines are numbered from 1 and let in in order, with Solve (a request
// for a worker) or Answer (the answer already made). Whoever makes the first unwritten answer ready writes it and
// every ready answer after it, in order; one thread writes at a time, and it looks again for ready answers before
// it stops writing. Answers are gathered and written in pieces of about 64 kB, and flushed once the reader waits
// for input (ReaderWaits) or the input has ended, so no answer waits for input that has not come, while answers
// to input that is at hand share one write. After the output fails nothing more is written, workers take no
// more requests, and WaitForRoom says so.
class Pipeline {
 public:
  // `threads` solve at once: threads - 1 workers, and the reader while it waits for room.
  Pipeline(std::ostream& out, const Solver& solve, std::size_t threads);
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { Finish(); }

  // Waits until the next line may be let in, solving waiting requests meanwhile; false when the output has failed
  // and reading should stop.
  bool WaitForRoom();
  // Lets in the next line, `lineBytes` long, as a request for a worker to answer.
  void Solve(std::size_t lineNumber, SolveRequest request, std::size_t lineBytes);
  // Lets in the next line with its answer (and line end) already made.
  void Answer(std::size_t lineNumber, std::string_view answer, std::size_t lineBytes);
  // The reader is about to wait for input: what is written is flushed now, and answers made ready before the
  // next line is let in are flushed as they are written.
  void ReaderWaits();
  // No more lines: returns once every answer is written and flushed, or the output failed, and every worker
  // has ended.
  void Finish() noexcept;

  // After Finish.
  bool OutputFailed() const { return outputFailed_; }
  bool InternalError() const { return internalError_; }

 private:
  struct Slot {
    bool ready = false;
    std::string answer;     // with its line end, once ready
    std::size_t bytes = 0;  // of the line, and of the answer once ready
  };
  struct Job {
    std::size_t lineNumber = 0;
    SolveRequest request;
  };

  bool HasRoom(std::size_t lines, std::size_t bytes) const {
    return inFlight_.empty() || (inFlight_.size() < lines && bytes_ < bytes);
  }
  void Work();
  void SolveFirstJob(std::unique_lock<std::mutex>& lock, AnswerBuffer& buffer);
  void MakeReady(std::unique_lock<std::mutex>& lock, std::size_t lineNumber, std::string answer);
  void WriteReady(std::unique_lock<std::mutex>& lock);

  std::ostream& out_;     // written only by the thread that set writing_
  AnswerBuffer pending_;  // answers gathered for out_; only the thread that set writing_ touches it
  const Solver& solve_;
  const std::size_t maxLines_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;                  // guards everything below
  std::condition_variable jobAdded_;  // to workers
  std::condition_variable roomMade_;  // to the reader
  std::deque<Slot> inFlight_;         // lines let in and not yet written, the first numbered firstLineNumber_
  std::size_t firstLineNumber_ = 1;
  std::deque<Job> jobs_;   // requests no worker has taken yet, in order
  std::size_t bytes_ = 0;  // the sum of inFlight_'s bytes
  bool readerWaitsForRoom_ = false;
  bool readerWaitsForInput_ = false;  // or the input has ended
  bool unflushed_ = false;            // answers were taken for writing after the last flush
  bool writing_ = false;
  bool finishing_ = false;
  bool outputFailed_ = false;
  bool internalError_ = false;
};

}  // namespace sorn::cli
