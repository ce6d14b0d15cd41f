#include "modes.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utf8cpp/utf8.h>
#include <vector>

#include "json_lines.h"

namespace sorn::cli {

namespace {

// Lines longer than this are not kept in the line buffer while their request is solved.
constexpr std::size_t KeptLineCapacity = 1 << 20;

// What a request that could not be answered is told, for an exception that escaped the engine.
std::string InternalErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "out of memory";
  return std::string("internal error: ") + error.what();
}

bool WriteFailed(std::ostream& out, std::ostream& err) {
  if (out) return false;
  err << "sorn-cli: cannot write to standard output\n";
  return true;
}

}  // namespace

int RunEquations(const std::vector<std::string>& equations, bool showOptionalSigns, std::ostream& out,
                 std::ostream& err, const Solver& solve, std::size_t maxReportBytes) {
  for (std::size_t i = 0; i < equations.size(); ++i) {
    if (const auto bad = utf8::find_invalid(equations[i]); bad != std::string::npos) {
      err << "sorn-cli: equation " << i + 1 << " is not valid UTF-8 (byte " << bad + 1 << ")\n";
      return ExitUsage;
    }
  }
  bool notSolved = false;
  bool internalError = false;
  for (std::size_t i = 0; i < equations.size(); ++i) {
    try {
      SolveRequest request;
      request.Text = utf8::utf8to16(equations[i]);
      request.ShowOptionalSigns = showOptionalSigns;
      request.MaxReportBytes = maxReportBytes;
      const SolveOutcome outcome = solve(request);
      switch (outcome.Kind) {
        case OutcomeKind::Reported:
          for (const auto& line : outcome.ReportLines) out << Utf8Of(line) << '\n';
          break;
        case OutcomeKind::Refused:
          out.flush();
          err << "Feilmelding: " << Utf8Of(outcome.Text) << '\n';
          notSolved = true;
          break;
        case OutcomeKind::Failed:
          out.flush();
          err << Utf8Of(outcome.Text) << '\n';
          notSolved = true;
          break;
      }
    } catch (const std::exception& error) {
      out.flush();
      err << "sorn-cli: equation " << i + 1 << ": " << InternalErrorText(error) << '\n';
      internalError = true;
    }
    out.flush();
    if (WriteFailed(out, err)) return ExitIoError;
  }
  if (internalError) return ExitInternalError;
  return notSolved ? ExitNotSolved : ExitAllReported;
}

namespace {

// Each line in turn on the calling thread: read, solve, write.
int RunJsonLinesInTurn(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve,
                       std::size_t maxReportBytes) {
  bool anyInvalid = false;
  bool internalError = false;
  std::size_t lineNumber = 0;
  std::string line;
  AnswerBuffer answer;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    answer.Clear();
    try {
      ParsedLine parsed = ParseRequestLine(line, lineNumber, maxReportBytes);
      if (line.capacity() > KeptLineCapacity) std::string().swap(line);
      if (const auto* invalid = std::get_if<LineError>(&parsed)) {
        AppendInvalidLine(answer, *invalid);
        anyInvalid = true;
      } else {
        AppendOutcomeLine(answer, solve(std::get<SolveRequest>(parsed)));
      }
    } catch (const std::exception& error) {
      answer.Clear();
      AppendErrorLine(answer, "line " + std::to_string(lineNumber) + ": " + InternalErrorText(error));
      internalError = true;
    }
    answer.Append("\n");
    const std::string_view bytes = answer.View();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    answer.Release(KeptLineCapacity);
    if (WriteFailed(out, err)) return ExitIoError;
  }
  if (in.bad()) {
    err << "sorn-cli: cannot read line " << lineNumber + 1 << " of standard input\n";
    return ExitIoError;
  }
  if (internalError) return ExitInternalError;
  return anyInvalid ? ExitInvalidLine : ExitAllReported;
}


// Lines read but not yet written: at most this many per solving thread, and while more than BytesInFlight bytes of lines
// and answers are held, no further line is read (one line is always let in, however long). A reader that found no
// room waits until the lines in flight are down to half the most, so that it wakes once for many lines.
constexpr std::size_t LinesInFlightPerThread = 8;
constexpr std::size_t BytesInFlight = std::size_t{16} << 20;
// One reader parses every line; beyond this many solving threads it cannot keep them busy.
constexpr std::size_t MaxThreads = 8;

// The answers of `sorn-cli --jsonl` made by worker threads while the calling thread reads and parses (and solves
// waiting requests too while it has no room for another line). Lines are
// numbered from 1 and let in in order, with Solve (a request for a worker) or Answer (the answer already made).
// Whoever makes the first unwritten answer ready writes it and every ready answer after it, in order, then
// flushes; one thread writes at a time, and it looks again for ready answers before it stops writing, so no
// answer waits for more input. After the output fails nothing more is written, workers take no more requests,
// and WaitForRoom says so.
class Pipeline {
 public:
  // `threads` solve at once: threads - 1 workers, and the reader while it waits for room.
  Pipeline(std::ostream& out, const Solver& solve, std::size_t threads)
      : out_(out), solve_(solve), maxLines_(LinesInFlightPerThread * threads) {
    const std::size_t workers = threads - 1;
    try {
      workers_.reserve(workers);
      for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back(&Pipeline::Work, this);
    } catch (...) {
      Finish();
      throw;
    }
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { Finish(); }

  // Waits until the next line may be let in, solving waiting requests meanwhile; false when the output has failed
  // and reading should stop.
  bool WaitForRoom() {
    std::unique_lock lock(mutex_);
    if (HasRoom(maxLines_, BytesInFlight)) return !outputFailed_;
    AnswerBuffer buffer;
    while (!outputFailed_ && !HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2)) {
      if (!jobs_.empty()) {
        SolveFirstJob(lock, buffer);
        continue;
      }
      readerWaits_ = true;
      roomMade_.wait(lock, [&] { return outputFailed_ || HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2); });
      readerWaits_ = false;
    }
    return !outputFailed_;
  }

  // Lets in the next line, `lineBytes` long, as a request for a worker to answer.
  void Solve(std::size_t lineNumber, SolveRequest request, std::size_t lineBytes) {
    {
      const std::lock_guard lock(mutex_);
      inFlight_.push_back({false, {}, lineBytes});
      try {
        jobs_.push_back({lineNumber, std::move(request)});
      } catch (...) {
        inFlight_.pop_back();
        throw;
      }
      bytes_ += lineBytes;
    }
    jobAdded_.notify_one();
  }

  // Lets in the next line with its answer (and line end) already made.
  void Answer(std::size_t lineNumber, std::string answer, std::size_t lineBytes) {
    std::unique_lock lock(mutex_);
    inFlight_.push_back({false, {}, lineBytes});
    bytes_ += lineBytes;
    MakeReady(lock, lineNumber, std::move(answer));
  }

  // No more lines: returns once every answer is written, or the output failed, and every worker has ended.
  void Finish() noexcept {
    {
      const std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    jobAdded_.notify_all();
    for (auto& worker : workers_)
      if (worker.joinable()) worker.join();
  }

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

  void Work() {
    AnswerBuffer buffer;
    std::unique_lock lock(mutex_);
    for (;;) {
      jobAdded_.wait(lock, [&] { return outputFailed_ || finishing_ || !jobs_.empty(); });
      if (outputFailed_ || jobs_.empty()) return;
      SolveFirstJob(lock, buffer);
    }
  }

  // Takes the first waiting request, solves it without the lock and makes its answer ready (an exception from the
  // solver gives the line an Error answer). Holds the lock when it returns.
  void SolveFirstJob(std::unique_lock<std::mutex>& lock, AnswerBuffer& buffer) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    bool failed = false;
    buffer.Clear();
    try {
      AppendOutcomeLine(buffer, solve_(job.request));
    } catch (const std::exception& error) {
      buffer.Clear();
      AppendErrorLine(buffer, "line " + std::to_string(job.lineNumber) + ": " + InternalErrorText(error));
      failed = true;
    }
    buffer.Append("\n");
    std::string answer(buffer.View());
    buffer.Release(KeptLineCapacity);
    job.request = {};
    lock.lock();
    internalError_ = internalError_ || failed;
    MakeReady(lock, job.lineNumber, std::move(answer));
  }

  // Stores the answer of line lineNumber; then, if it is the first unwritten one and no thread is writing, writes
  // the ready answers from it on until the first unwritten answer is not ready. Holds the lock when it returns.
  void MakeReady(std::unique_lock<std::mutex>& lock, std::size_t lineNumber, std::string answer) {
    Slot& slot = inFlight_[lineNumber - firstLineNumber_];
    slot.ready = true;
    slot.bytes += answer.size();
    bytes_ += answer.size();
    slot.answer = std::move(answer);
    if (lineNumber != firstLineNumber_ || writing_ || outputFailed_) return;
    writing_ = true;
    std::vector<std::string> batch;
    while (!inFlight_.empty() && inFlight_.front().ready) {
      while (!inFlight_.empty() && inFlight_.front().ready) {
        batch.push_back(std::move(inFlight_.front().answer));
        bytes_ -= inFlight_.front().bytes;
        inFlight_.pop_front();
        ++firstLineNumber_;
      }
      if (readerWaits_ && HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2)) roomMade_.notify_one();
      lock.unlock();
      for (const auto& ready : batch) out_.write(ready.data(), static_cast<std::streamsize>(ready.size()));
      out_.flush();
      const bool failed = !out_;
      batch.clear();
      lock.lock();
      if (failed) {
        outputFailed_ = true;
        roomMade_.notify_one();
        jobAdded_.notify_all();
        break;
      }
    }
    writing_ = false;
  }

  std::ostream& out_;  // written only by the thread that set writing_
  const Solver& solve_;
  const std::size_t maxLines_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable jobAdded_;  // to workers
  std::condition_variable roomMade_;  // to the reader
  std::deque<Slot> inFlight_;         // lines let in and not yet written, the first numbered firstLineNumber_
  std::size_t firstLineNumber_ = 1;
  std::deque<Job> jobs_;              // requests no worker has taken yet, in order
  std::size_t bytes_ = 0;             // the sum of inFlight_'s bytes
  bool readerWaits_ = false;
  bool writing_ = false;
  bool finishing_ = false;
  bool outputFailed_ = false;
  bool internalError_ = false;
};

// The calling thread reads and parses; Pipeline solves, on `threads` threads at once, and writes.
int RunJsonLinesInPipeline(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve,
                           std::size_t threads, std::size_t maxReportBytes) {
  bool anyInvalid = false;
  bool internalError = false;
  std::size_t lineNumber = 0;
  std::string line;
  AnswerBuffer answer;
  Pipeline pipeline(out, solve, threads);
  while (pipeline.WaitForRoom() && std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t lineBytes = line.size();
    answer.Clear();
    try {
      ParsedLine parsed = ParseRequestLine(line, lineNumber, maxReportBytes);
      if (line.capacity() > KeptLineCapacity) std::string().swap(line);
      if (auto* request = std::get_if<SolveRequest>(&parsed)) {
        pipeline.Solve(lineNumber, std::move(*request), lineBytes);
        continue;
      }
      AppendInvalidLine(answer, std::get<LineError>(parsed));
      anyInvalid = true;
    } catch (const std::exception& error) {
      answer.Clear();
      AppendErrorLine(answer, "line " + std::to_string(lineNumber) + ": " + InternalErrorText(error));
      internalError = true;
    }
    answer.Append("\n");
    pipeline.Answer(lineNumber, std::string(answer.View()), lineBytes);
    answer.Release(KeptLineCapacity);
  }
  pipeline.Finish();
  if (pipeline.OutputFailed()) {
    err << "sorn-cli: cannot write to standard output\n";
    return ExitIoError;
  }
  if (in.bad()) {
    err << "sorn-cli: cannot read line " << lineNumber + 1 << " of standard input\n";
    return ExitIoError;
  }
  if (internalError || pipeline.InternalError()) return ExitInternalError;
  return anyInvalid ? ExitInvalidLine : ExitAllReported;
}

}  // namespace

int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve, std::size_t threads,
                 std::size_t maxReportBytes) {
  if (threads <= 1) return RunJsonLinesInTurn(in, out, err, solve, maxReportBytes);
  return RunJsonLinesInPipeline(in, out, err, solve, std::min(threads, MaxThreads), maxReportBytes);
}

int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve) {
  return RunJsonLines(in, out, err, solve, std::thread::hardware_concurrency());
}

}  // namespace sorn::cli
