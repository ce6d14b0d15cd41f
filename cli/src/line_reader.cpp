/*
 * Splits a stream into lines held in one growing buffer: begin_ and end_ bound the unread bytes,
 * and scanned_ records how far a search for "\n" already went, so each refill searches only the
 * new bytes. TakeLine cuts complete lines out of the buffer; when none is complete, Next's Fill
 * calls TakeInput, after Available and WaitForInput tell whether reading would block. At the end
 * of input, TakeLastLine hands out an unterminated tail. An exception from the stream sets
 * failed_, and no input is read after that.
 */
#include "line_reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <streambuf>

namespace sorn::cli {

namespace {

// The most bytes taken from the stream at once.
constexpr std::size_t PieceBytes = std::size_t{64} << 10;
// A buffer larger than this is given back after its line.
constexpr std::size_t KeptBufferBytes = (std::size_t{1} << 20) + PieceBytes;

}  // namespace

bool LineReader::TakeLine() {
  const char* from = buffer_.data() + begin_ + scanned_;
  // Searches only the bytes after those already known to hold no newline.
  const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_ - scanned_));
  if (newline == nullptr) {
    scanned_ = end_ - begin_;
    return false;
  }
  const auto end = static_cast<std::size_t>(newline - buffer_.data());
  line_ = std::string_view(buffer_.data() + begin_, end - begin_);
  if (line_.ends_with('\r')) line_.remove_suffix(1);
  begin_ = end + 1;
  scanned_ = 0;
  ++lineNumber_;
  return true;
}

bool LineReader::TakeLastLine() {
  if (begin_ == end_) return false;
  line_ = std::string_view(buffer_.data() + begin_, end_ - begin_);
  if (line_.ends_with('\r')) line_.remove_suffix(1);
  begin_ = end_ = scanned_ = 0;
  ++lineNumber_;
  return true;
}

std::size_t LineReader::Available() {
  std::streambuf* stream = in_.rdbuf();
  if (stream == nullptr || failed_) return 0;
  try {
    const std::streamsize available = stream->in_avail();
    return available > 0 ? static_cast<std::size_t>(available) : 0;
  } catch (const std::exception&) {
    return 0;  // WaitForInput meets the error again and reports it
  }
}

bool LineReader::WaitForInput() {
  std::streambuf* stream = in_.rdbuf();
  if (stream == nullptr || failed_) return false;
  try {
    return !std::streambuf::traits_type::eq_int_type(stream->sgetc(), std::streambuf::traits_type::eof());
  } catch (const std::exception&) {
    failed_ = true;
    return false;
  }
}

bool LineReader::TakeInput() {
  // An unbuffered stream has a byte at hand after WaitForInput without saying so.
  const std::size_t piece = std::clamp(Available(), std::size_t{1}, PieceBytes);
  // Moves the unread bytes to the front once nothing is unread or at least half the buffer is
  // consumed, so the buffer does not keep growing.
  if (begin_ > 0 && (begin_ == end_ || begin_ >= buffer_.size() / 2)) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Grows to at least end_ + piece, doubling and never below 128 KiB.
  if (buffer_.size() - end_ < piece) buffer_.resize(std::max({end_ + piece, 2 * buffer_.size(), 2 * PieceBytes}));
  try {
    const std::streamsize taken = in_.rdbuf()->sgetn(buffer_.data() + end_, static_cast<std::streamsize>(piece));
    // A negative count from sgetn is taken as no bytes.
    end_ += static_cast<std::size_t>(std::max<std::streamsize>(taken, 0));
    return true;
  } catch (const std::exception&) {
    failed_ = true;
    return false;
  }
}

void LineReader::ReleaseLargeLine() {
  if (buffer_.size() <= KeptBufferBytes) return;
  // Copies only the unread bytes into a fresh string of at least 128 KiB; line_ is cleared because
  // it pointed into the old buffer.
  std::string kept(buffer_, begin_, end_ - begin_);
  kept.resize(std::max(kept.size(), 2 * PieceBytes));
  buffer_.swap(kept);
  end_ -= begin_;
  begin_ = 0;
  line_ = {};
}

}  // namespace sorn::cli
