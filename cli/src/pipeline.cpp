#include "pipeline.h"

#include <exception>
#include <utility>

namespace sorn::cli {

namespace {

// Answers are gathered up to this many bytes before they are written.
constexpr std::size_t WriteBytes = std::size_t{64} << 10;
// Buffers larger than this are given back after their line.
constexpr std::size_t KeptBufferBytes = std::size_t{1} << 20;

}  // namespace

Pipeline::Pipeline(std::ostream& out, const Solver& solve, std::size_t threads)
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

bool Pipeline::WaitForRoom() {
  std::unique_lock lock(mutex_);
  if (HasRoom(maxLines_, BytesInFlight)) return !outputFailed_;
  AnswerBuffer buffer;
  while (!outputFailed_ && !HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2)) {
    if (!jobs_.empty()) {
      SolveFirstJob(lock, buffer);
      continue;
    }
    readerWaitsForRoom_ = true;
    roomMade_.wait(lock, [&] { return outputFailed_ || HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2); });
    readerWaitsForRoom_ = false;
  }
  return !outputFailed_;
}

void Pipeline::Solve(std::size_t lineNumber, SolveRequest request, std::size_t lineBytes) {
  {
    const std::lock_guard lock(mutex_);
    readerWaitsForInput_ = false;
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

void Pipeline::Answer(std::size_t lineNumber, std::string_view answer, std::size_t lineBytes) {
  std::string made(answer);
  std::unique_lock lock(mutex_);
  readerWaitsForInput_ = false;
  inFlight_.push_back({false, {}, lineBytes});
  bytes_ += lineBytes;
  MakeReady(lock, lineNumber, std::move(made));
}

void Pipeline::ReaderWaits() {
  std::unique_lock lock(mutex_);
  readerWaitsForInput_ = true;
  if (writing_ || outputFailed_) return;  // the writer sees the flag before it stops writing
  writing_ = true;
  WriteReady(lock);
}

void Pipeline::Finish() noexcept {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  jobAdded_.notify_all();
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  // Every answer is ready now; what is still gathered or unflushed goes out.
  std::unique_lock lock(mutex_);
  readerWaitsForInput_ = true;
  if (writing_ || outputFailed_) return;
  writing_ = true;
  WriteReady(lock);
}

void Pipeline::Work() {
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
void Pipeline::SolveFirstJob(std::unique_lock<std::mutex>& lock, AnswerBuffer& buffer) {
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  lock.unlock();
  bool failed = false;
  buffer.Clear();
  try {
    AppendOutcomeLine(buffer, solve_(job.request), job.request.Steps);
  } catch (const std::exception& error) {
    buffer.Clear();
    AppendErrorLine(buffer, "line " + std::to_string(job.lineNumber) + ": " + InternalErrorText(error));
    failed = true;
  }
  buffer.Append("\n");
  std::string answer(buffer.View());
  buffer.Release(KeptBufferBytes);
  job.request = {};
  lock.lock();
  internalError_ = internalError_ || failed;
  MakeReady(lock, job.lineNumber, std::move(answer));
}

// Stores the answer of line lineNumber; then, if it is the first unwritten one and no thread is writing, writes
// the ready answers. Holds the lock when it returns.
void Pipeline::MakeReady(std::unique_lock<std::mutex>& lock, std::size_t lineNumber, std::string answer) {
  Slot& slot = inFlight_[lineNumber - firstLineNumber_];
  slot.ready = true;
  slot.bytes += answer.size();
  bytes_ += answer.size();
  slot.answer = std::move(answer);
  if (lineNumber != firstLineNumber_ || writing_ || outputFailed_) return;
  writing_ = true;
  WriteReady(lock);
}

// Called with writing_ set by the caller: takes the ready answers from the first unwritten one on, gathers them
// and writes them out without the lock, and flushes while the reader waits for input, until no answer is ready
// and nothing is left unflushed that should be flushed. Clears writing_; holds the lock when it returns.
void Pipeline::WriteReady(std::unique_lock<std::mutex>& lock) {
  std::vector<std::string> batch;
  for (;;) {
    while (!inFlight_.empty() && inFlight_.front().ready) {
      batch.push_back(std::move(inFlight_.front().answer));
      bytes_ -= inFlight_.front().bytes;
      inFlight_.pop_front();
      ++firstLineNumber_;
    }
    const bool flush = readerWaitsForInput_ && (unflushed_ || !batch.empty());
    if (batch.empty() && !flush) break;
    if (readerWaitsForRoom_ && HasRoom(maxLines_ / 2 + 1, BytesInFlight / 2)) roomMade_.notify_one();
    lock.unlock();
    for (const auto& ready : batch) pending_.Append(ready);
    batch.clear();
    if (flush || pending_.View().size() >= WriteBytes) {
      const std::string_view bytes = pending_.View();
      out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      pending_.Release(KeptBufferBytes);
      if (flush) out_.flush();
    }
    const bool failed = !out_;
    lock.lock();
    unflushed_ = !flush;
    if (failed) {
      outputFailed_ = true;
      roomMade_.notify_one();
      jobAdded_.notify_all();
      break;
    }
  }
  writing_ = false;
}

}  // namespace sorn::cli
